#pragma once
// The main window's commands for the lighting window's eleven effects, its two quick texture
// buttons and the outer frame. Each acts on the active image window and does nothing without
// one. Lighting, fade-out frame, soft and white spot make the picture full colour first; the other
// effects do nothing below 16 bits and make 16 and 32-bit pictures full colour first.

#include "app/command_table.h"

class QObject;
class TMainForm;

// The rows of these commands for the main window's menu, tool rows and command panel.
CommandTable EffectsCommands();

namespace effects_commands {

void mLiteningClick(TMainForm& main, QObject* sender);    // kind 0
void mFadeOutClick(TMainForm& main, QObject* sender);     // 1
void mTransClick(TMainForm& main, QObject* sender);       // 2
void W1Click(TMainForm& main, QObject* sender);           // 3
void mSandSpotClick(TMainForm& main, QObject* sender);    // 4
void P1Click(TMainForm& main, QObject* sender);           // 5
void S2Click(TMainForm& main, QObject* sender);           // 6
void mNoizClick(TMainForm& main, QObject* sender);        // 7
void mTexClick(TMainForm& main, QObject* sender);         // 8
void bButtonFrameClick(TMainForm& main, QObject* sender); // 9
void C2Click(TMainForm& main, QObject* sender);           // 10
// The quick texture buttons: tb27 (sender named "tb27") small silk, tb26 (any other) cloth
// diagonal, applied at once with the remembered strength and remembered as the texture kind.
void tb26Click(TMainForm& main, QObject* sender);
void mSotowakuClick(TMainForm& main, QObject* sender);

CommandTable Commands();

} // namespace effects_commands
