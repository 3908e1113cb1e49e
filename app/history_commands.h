#pragma once
// The history panel's command: "履歴" in the 表示 menu shows the panel and hides it again.

#include "app/command_table.h"

CommandTable HistoryCommands();
