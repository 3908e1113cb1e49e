#pragma once
// The main window's commands for sharpen, soften, median, resize, aspect correction and crop.
// Each acts on the active image window and does nothing without one. sender is what started the
// command: with one, sharpen and soften apply their remembered settings at once; without one
// (the right press on their panel picture) they show their window. The others ignore it.

#include "app/command_table.h"

namespace filter_commands {

void mSharpClick(CommandHost& main, QObject* sender = nullptr);
void mSoftenClick(CommandHost& main, QObject* sender = nullptr);
void mMedianClick(CommandHost& main, QObject* sender = nullptr);
void tb16Click(CommandHost& main, QObject* sender = nullptr);
void mBitBltClick(CommandHost& main, QObject* sender = nullptr);
void mHQSmallClick(CommandHost& main, QObject* sender = nullptr);
void mHQLargeClick(CommandHost& main, QObject* sender = nullptr);
void m54Click(CommandHost& main, QObject* sender = nullptr);
void m43Click(CommandHost& main, QObject* sender = nullptr);
void mSmallClick(CommandHost& main, QObject* sender = nullptr);
void mRedEyeClick(CommandHost& main, QObject* sender = nullptr);
// Enters the image window's crop mode (a frame dragged on the picture), or leaves it.
void mCropFrameClick(CommandHost& main, QObject* sender = nullptr);

// The rows of these commands for the main window.
CommandTable Commands();

} // namespace filter_commands
