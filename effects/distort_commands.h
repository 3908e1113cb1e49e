#pragma once
// The main window's commands for the distortions and the painting window. Each acts on the active
// image window and does nothing without one; the distortions also do nothing for pictures of
// fewer than 16 bits per pixel. The sender is ignored.

#include "app/command_table.h"

class TSaiForm;

namespace distort_commands {

void mNamiClick(CommandHost& main, QObject* sender = nullptr);
void mUzuClick(CommandHost& main, QObject* sender = nullptr);
void mGlassClick(CommandHost& main, QObject* sender = nullptr);
void mRotateExClick(CommandHost& main, QObject* sender = nullptr);
// Opens the painting window (made on first use and kept) on a fresh copy of the active picture.
void btnSaiClick(CommandHost& main, QObject* sender = nullptr);
// The painting window once made (nullptr before).
TSaiForm* PaintingWindow(CommandHost& main);

} // namespace distort_commands

// The rows of the distortion and painting commands for the main window.
CommandTable DistortCommands();
