#pragma once
// The main window's commands for the lighting window's eleven effects, its two quick texture
// buttons and the outer frame. Each acts on the active image window and does nothing without
// one. Lighting, fade-out frame, soft and white spot make the picture full colour first; the other
// effects do nothing below 16 bits and make 16 and 32-bit pictures full colour first.

#include "app/command_table.h"

class QObject;
class CommandHost;

// The rows of these commands for the main window's menu, tool rows and command panel.
CommandTable EffectsCommands();

namespace effects_commands {

void mLiteningClick(CommandHost& main, QObject* sender);    // kind 0
void mFadeOutClick(CommandHost& main, QObject* sender);     // 1
void mTransClick(CommandHost& main, QObject* sender);       // 2
void W1Click(CommandHost& main, QObject* sender);           // 3
void mSandSpotClick(CommandHost& main, QObject* sender);    // 4
void P1Click(CommandHost& main, QObject* sender);           // 5
void S2Click(CommandHost& main, QObject* sender);           // 6
void mNoizClick(CommandHost& main, QObject* sender);        // 7
void mTexClick(CommandHost& main, QObject* sender);         // 8
void bButtonFrameClick(CommandHost& main, QObject* sender); // 9
void C2Click(CommandHost& main, QObject* sender);           // 10
// The quick texture buttons: tb27 (sender named "tb27") small silk, tb26 (any other) cloth
// diagonal, applied at once with the remembered strength and remembered as the texture kind.
void tb26Click(CommandHost& main, QObject* sender);
void mSotowakuClick(CommandHost& main, QObject* sender);

CommandTable Commands();

} // namespace effects_commands
