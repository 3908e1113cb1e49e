#pragma once
// The main window's commands for pasting into the picture and for text: "現在の画像中に合成貼付(&M)"
// (the clipboard's picture laid over the active picture), "文字画像作成(&T)" (a text picture as a
// new image window), "文字入れ(&L)" (a text picture pasted into the active picture with its
// colours keyed) and the panel's direct text tool (Image7).

#include "app/command_table.h"

class QObject;
class CommandHost;

CommandTable ComposeTextCommands();

namespace compose_text_commands {

void mGouseiClick(CommandHost& main);
void TextImgClick(CommandHost& main);
void mLetterClick(CommandHost& main);
void LetterInClick(CommandHost& main);

} // namespace compose_text_commands
