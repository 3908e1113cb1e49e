#pragma once
// The editor's full-screen commands: the picture shown on the whole screen ("全画面に表示(&A)",
// the tool button and key A) and the cut ("切り取り(&T)"), which marks its rectangle in the
// full-screen view's cut mode and leaves that part on the clipboard.

#include "app/command_table.h"

class QObject;
class CommandHost;

CommandTable FullScreenCommands();

namespace fullscreen_commands {

void sbFullClick(CommandHost& main);
// True when a part was cut to the clipboard.
bool CutItemClick(CommandHost& main);

} // namespace fullscreen_commands
