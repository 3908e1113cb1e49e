#pragma once
// The photo's information panel: its command (key I) and the main window's hook.

#include "app/command_table.h"

class PhotoInfoDock;
class TMainForm;

CommandTable PhotoInfoCommands();
// The panel follows the active picture and the screen layout (nothing while it was never opened).
void FollowPhotoInfo(TMainForm& main);
// The panel of the main window, nullptr until first opened.
PhotoInfoDock* PhotoInfoDockOf(TMainForm& main);
