#pragma once
// The commands a tool folder gives the main window, as rows of a table. The main window puts each
// row on its menu item, tool-row buttons and panel pictures and runs its handler with the control
// that started it (the action, the button or the picture; nullptr for a panel picture's right
// press, which opens the full window).
//
// A tool folder adds its commands in three steps, and touches the shell in one line:
//   1. <folder>/<folder>_commands.{h,cpp} with `CommandTable <Folder>Commands()` returning its
//      rows (adjust/adjust_commands.cpp is the model);
//   2. that .cpp in the folder's kumirona_ui sources;
//   3. one line `<Folder>Commands(),` in CommandTables() (app/command_list.cpp).
// A row whose name the shell's menu layout lists (app/TMainForm_menu.cpp) takes that place in the
// menu, with the row's caption and shortcut when it gives them; any other row with a caption is
// added at the end of the submenu it names. Rows are plain data: no static registration (the
// static library would drop a folder that nothing references).

#include <functional>
#include <vector>

class QObject;
class CommandHost;

using CommandHandler = std::function<void(CommandHost& main, QObject* sender)>;

struct Command {
    const char* name = nullptr;               // the menu item's objectName ("mSharp"), or the command's id
    const char* caption = nullptr;            // the menu text; nullptr keeps the layout's
    const char* shortcut = nullptr;           // "Ctrl+S"
    const char* menu = nullptr;               // the submenu (objectName) for an item the layout does not list
    std::vector<const char*> tools = {};      // tool-row buttons that run it
    std::vector<const char*> panel = {};      // panel pictures whose click runs it
    std::vector<const char*> panelRight = {}; // panel pictures whose right press opens its window
    const char* guide = nullptr;              // the guidance page's label that runs it
    CommandHandler handler = {};
    const char* hint = nullptr; // the status and tool tip of its item and buttons (why it may be greyed)
};

using CommandTable = std::vector<Command>;

// Every folder's table, the shell's own first.
std::vector<CommandTable> CommandTables();
