#pragma once
// The main window's commands for sharpen, soften, median, resize, aspect correction and crop.
// Each acts on the active image window and does nothing without one. sender is what started the
// command: with one, sharpen and soften apply their remembered settings at once; without one
// (the right press on their panel picture) they show their window.

class QObject;
class TMainForm;

namespace filter_commands {

void mSharpClick(TMainForm& main, QObject* sender);
void mSoftenClick(TMainForm& main, QObject* sender);
void mMedianClick(TMainForm& main);
void tb16Click(TMainForm& main);
void mBitBltClick(TMainForm& main);
void mHQSmallClick(TMainForm& main);
void mHQLargeClick(TMainForm& main);
void m54Click(TMainForm& main);
void m43Click(TMainForm& main);
void mSmallClick(TMainForm& main);

} // namespace filter_commands
