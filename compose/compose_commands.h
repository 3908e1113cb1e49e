#pragma once
// The main window's composition commands: the photo frame (panel picture Image37), the speech
// bubble (Image8) and the date stamp (Image39). Each acts on the active image window and does nothing without one; a picture
// below 24 bits is made full colour first. The sender is ignored.

#include "app/command_table.h"

namespace compose_commands {

void PicFrameClick(CommandHost& main, QObject* sender = nullptr);
void BubbleClick(CommandHost& main, QObject* sender = nullptr);
void DateInClick(CommandHost& main, QObject* sender = nullptr);

} // namespace compose_commands

// The rows of the composition commands for the main window.
CommandTable ComposeCommands();
