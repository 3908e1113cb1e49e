#pragma once
// The clipboard commands and the new coloured sheet: copy, paste as a new picture, clear, and the sheet of TNewImgForm.

#include "app/command_table.h"
#include "imagekit/ImageBlock.h"

class CommandHost;
class TMDIChild;

namespace clipboard_commands {

CommandTable Commands();

void CopyItemClick(CommandHost& main);
void PasteItemClick(CommandHost& main);
void mClearClipboardClick(CommandHost& main);
void FileNewItemClick(CommandHost& main);

} // namespace clipboard_commands

// A picture as a new image window "新規画像" (the paste-as-new sequence): 16 and 32 bits become 24,
// zoom 100 %, every command's state updated. An empty picture gives "読込めないデータ形式です"
// and no window (nullptr).
TMDIChild* PasteAsNew(CommandHost& main, ImageBlock picture);
