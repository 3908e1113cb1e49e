#pragma once
// The main window's rotation, colour-depth and one-step colour commands: quarter turns and flips,
// colour reduction and increase, full colour for the commands that need it, grayscale, sepia,
// negative, mosaic, emboss and the two edge extractions. Each acts on the active image window and
// does nothing without one or on a depth it does not take.

class QObject;
class TMainForm;

namespace colour_commands {

// "回転／反転": the rotation window.
void mRotateClick(TMainForm& main);
// The quick rotations: the sender (tool button tb01..tb05 or panel button Image23, 24, 26, 27)
// names the turn or flip; afterwards the image window is fitted to the new size.
void tb01Click(TMainForm& main, QObject* sender);
// The colour reduction window, and its quick form: 256 colours, error diffusion, fixed palette.
void mDitherClick(TMainForm& main);
void tb15Click(TMainForm& main);
// The colour increase window, and "フルカラー画像へ変換" without showing it (nothing for a
// picture that is already 24 bits). Other commands call tb14Click to get full colour first.
void mIncColorClick(TMainForm& main);
void tb14Click(TMainForm& main);
void mGrayClick(TMainForm& main);
// Grey, tinted warm, back to full colour: one undo step for the whole command.
void mSepiaClick(TMainForm& main);
void mReverseClick(TMainForm& main);
void mMozaicClick(TMainForm& main);
void mEmbossClick(TMainForm& main);
void mRobertsClick(TMainForm& main);
void mLapratianClick(TMainForm& main);

} // namespace colour_commands
