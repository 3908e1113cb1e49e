#pragma once
// The main window's rotation, colour-depth and one-step colour commands: quarter turns and flips,
// colour reduction and increase, full colour for the commands that need it, grayscale, sepia,
// negative, mosaic, emboss and the two edge extractions. Each acts on the active image window and
// does nothing without one or on a depth it does not take.

#include "app/command_table.h"

namespace colour_commands {

// "回転／反転": the rotation window.
void mRotateClick(CommandHost& main, QObject* sender = nullptr);
// The quick rotations: the sender (tool button tb01..tb05 or panel button Image23, 24, 26, 27)
// names the turn or flip; afterwards the image window is fitted to the new size.
void tb01Click(CommandHost& main, QObject* sender);
// The colour reduction window, and its quick form: 256 colours, error diffusion, fixed palette.
void mDitherClick(CommandHost& main, QObject* sender = nullptr);
void tb15Click(CommandHost& main, QObject* sender = nullptr);
// The colour increase window, and "フルカラー画像へ変換" without showing it (nothing for a
// picture that is already 24 bits). Other commands call tb14Click to get full colour first.
void mIncColorClick(CommandHost& main, QObject* sender = nullptr);
void tb14Click(CommandHost& main, QObject* sender = nullptr);
void mGrayClick(CommandHost& main, QObject* sender = nullptr);
// Grey, tinted warm, back to full colour: one undo step for the whole command.
void mSepiaClick(CommandHost& main, QObject* sender = nullptr);
void mReverseClick(CommandHost& main, QObject* sender = nullptr);
void mMozaicClick(CommandHost& main, QObject* sender = nullptr);
void mEmbossClick(CommandHost& main, QObject* sender = nullptr);
void mRobertsClick(CommandHost& main, QObject* sender = nullptr);
void mLapratianClick(CommandHost& main, QObject* sender = nullptr);

CommandTable Commands();

} // namespace colour_commands
