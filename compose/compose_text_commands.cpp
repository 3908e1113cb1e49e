/*
 * Ties four text and paste commands to their handlers and runs them on the host's active child
 * window. A handler gets its picture or colours from a modal form, or leaves the picture to the
 * paste window, and two of them end in RunPaste, which shows that window and then refreshes the
 * child. The handlers that need an open picture stop quietly when no child is active or it has
 * none.
 */
#include "compose/compose_text_commands.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/ToolForm.h"
#include "app/clipboard_commands.h"
#include "app/clipboard_transfer.h"
#include "app/command_support.h"
#include "compose/TGouseiForm.h"
#include "compose/TLetterForm.h"
#include "compose/TLetterInFormNew.h"
#include "imagekit/imgkit.h"

CommandTable ComposeTextCommands()
{
    using namespace compose_text_commands;
    return {
        {.name = "mGousei", .tools = {"sbGousei"}, .handler = [](CommandHost& m, QObject*) { mGouseiClick(m); }},
        {.name = "TextImg", .tools = {"SpeedButton13"}, .handler = [](CommandHost& m, QObject*) { TextImgClick(m); }},
        {.name = "mLetter", .tools = {"SpeedButton14"}, .handler = [](CommandHost& m, QObject*) { mLetterClick(m); }},
        {.name = "LetterIn", .panel = {"Image7"}, .handler = [](CommandHost& m, QObject*) { LetterInClick(m); }},
    };
}

namespace compose_text_commands {
namespace {

// The paste window over the active picture, with the picture to paste (empty: the clipboard's)
// and, for a text picture, its colours.
void RunPaste(CommandHost& main, TMDIChild& child, ImageBlock pasted, const TLetterForm* letters)
{
    {
        PanelDisabledScope busy(&main);
        TGouseiForm form(main.Frame());
        // The block is tested before it is moved from; an empty one takes the overload without a
        // picture.
        const bool ready = pasted ? form.Prepare(&child, std::move(pasted)) : form.Prepare(&child);
        if (ready) {
            // Colours exist only for a text picture; they go in before the window opens.
            if (letters) form.SetTextColours(letters->AntiAliased(), letters->Colours());
            ShowModal(form);
        }
    }
    child.RefreshImageInfo();
    FinishCommand(main);
}

} // namespace

void mGouseiClick(CommandHost& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    RunPaste(main, *child, ImageBlock(), nullptr);
}

void TextImgClick(CommandHost& main)
{
    ImageBlock text;
    {
        PanelDisabledScope busy(&main);
        TLetterForm form(main.Frame());
        if (ShowModal(form) != QDialog::Accepted) return;
        text = form.TakeTextImage();
    }
    if (text) PasteAsNew(main, std::move(text));
    FinishCommand(main);
}

void mLetterClick(CommandHost& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    // Declared outside the busy block because RunPaste reads its colours through a pointer after
    // that block has ended; the panel is released there, and RunPaste disables it again for its
    // own window.
    TLetterForm form(main.Frame());
    {
        PanelDisabledScope busy(&main);
        if (ShowModal(form) != QDialog::Accepted) return;
    }
    ImageBlock text = form.TakeTextImage();
    if (!text) return;
    // The text picture goes on the clipboard as the command always left it, and to the paste
    // window directly, so that it gets the same pixels whatever the desktop's clipboard does.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
    // Must come before text is moved into RunPaste.
    ImgKitSetToClipBrd(main.Frame(), text);
    main.ClipboardChanged();
    RunPaste(main, *child, std::move(text), &form);
}

void LetterInClick(CommandHost& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    MakeFullColour(main, *child);
    // The conversion may leave no 24-bit picture, so both are tested again before the tool opens.
    if (!child->picture || child->picture.BitCount() != 24) return;
    RunToolCommand<TLetterInFormNew>(main, ToolRun::Show, [child](TLetterInFormNew& form) { form.Setup(child); });
}

} // namespace compose_text_commands
