#pragma once
// The main window's commands for sharpen, soften, median, resize, aspect correction and crop.
// Each acts on the active image window and does nothing without one. sender is what started the
// command: with one, sharpen and soften apply their remembered settings at once; without one
// (the right press on their panel picture) they show their window. The others ignore it.

#include "app/command_table.h"

namespace filter_commands {

void mSharpClick(TMainForm& main, QObject* sender = nullptr);
void mSoftenClick(TMainForm& main, QObject* sender = nullptr);
void mMedianClick(TMainForm& main, QObject* sender = nullptr);
void tb16Click(TMainForm& main, QObject* sender = nullptr);
void mBitBltClick(TMainForm& main, QObject* sender = nullptr);
void mHQSmallClick(TMainForm& main, QObject* sender = nullptr);
void mHQLargeClick(TMainForm& main, QObject* sender = nullptr);
void m54Click(TMainForm& main, QObject* sender = nullptr);
void m43Click(TMainForm& main, QObject* sender = nullptr);
void mSmallClick(TMainForm& main, QObject* sender = nullptr);

// The rows of these commands for the main window.
CommandTable Commands();

} // namespace filter_commands
