/*
 * Copy, paste, clear and new-sheet commands, each a function over the command host, listed in a
 * table that ties it to a command name and a tool button. Copy and paste go through the system
 * clipboard, while a new sheet is built in memory; pasted pictures and sheets both end in
 * ShowAsNewPicture. Copy, paste and new sheet hold a PanelDisabledScope, so an early return gives
 * the panel back too.
 */
#include "app/clipboard_commands.h"

#include <QCoreApplication>
#include <QClipboard>
#include <QGuiApplication>

#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/TNewImgForm.h"
#include "app/ToolForm.h"
#include "app/clipboard_transfer.h"
#include "app/command_support.h"
#include "app/message_box.h"
#include "services/new_sheet.h"
#include "services/settings_store.h"
#include "imagekit/imgkit.h"

TMDIChild* PasteAsNew(CommandHost& main, ImageBlock picture)
{
    // ShowAsNewPicture opens its window without looking at the picture, so an empty one has to
    // stop here.
    if (!picture) {
        ShowMessage(main.Frame(), QCoreApplication::translate("clipboard_commands", "読込めないデータ形式です"));
        return nullptr;
    }
    return ShowAsNewPicture(main, std::move(picture));
}

namespace clipboard_commands {

void CopyItemClick(CommandHost& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    PanelDisabledScope busy(&main);
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
    // With AutoPaste at 1 the copy is read back from the clipboard as a new picture. The nested
    // panel scope finds the panel already disabled and leaves it so until this one ends.
    if (ImgKitSetToClipBrd(main.Frame(), child->picture) && Settings().AutoPaste == 1) PasteItemClick(main);
    main.UpdateMenuItems();
}

void PasteItemClick(CommandHost& main)
{
    main.ClipboardChanged();
    if (!main.ClipboardHasPicture()) return;
    PanelDisabledScope busy(&main);
    PasteAsNew(main, ImgKitGetFromClipBrd(main.Frame()));
}

void mClearClipboardClick(CommandHost& main)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
    main.ClipboardChanged();
    main.UpdateMenuItems();
}

void FileNewItemClick(CommandHost& main)
{
    PanelDisabledScope busy(&main);
    int width = 0, height = 0;
    std::uint32_t colour = 0;
    bool tiled = false;
    QString tileFile;
    {
        // The inner block destroys the dialog before the sheet is built, so its values are copied
        // out first.
        TNewImgForm form(main.Frame());
        if (ShowModal(form) != QDialog::Accepted) return;
        width = form.SheetWidth();
        height = form.SheetHeight();
        colour = form.Colour();
        tiled = form.Tiled();
        tileFile = form.TileFile();
    }
    ImageBlock sheet = MakeColourSheet(width, height, colour);
    if (!sheet) {
        ShowMessage(main.Frame(),
                    QCoreApplication::translate("clipboard_commands", "メモリが足りないため画像を作成できません"));
        return;
    }
    if (tiled) {
        // With no tile file the tile is an empty block. When TileSheet returns false the user is
        // told, and the sheet is still opened.
        const ImageBlock tile = tileFile.isEmpty() ? ImageBlock() : ImgKitFileLoad(tileFile.toStdString(), "", "");
        if (!TileSheet(sheet, tile))
            ShowMessage(main.Frame(),
                        QCoreApplication::translate("clipboard_commands", "画像が見つからないので埋込みは行いません"));
    }
    ShowAsNewPicture(main, std::move(sheet));
}

CommandTable Commands()
{
    return {
        {.name = "CopyItem", .tools = {"CopyBtn"}, .handler = [](CommandHost& m, QObject*) { CopyItemClick(m); }},
        {.name = "PasteItem", .tools = {"PasteBtn"}, .handler = [](CommandHost& m, QObject*) { PasteItemClick(m); }},
        {.name = "mClearClipboard",
         .tools = {"SpeedButton21"},
         .handler = [](CommandHost& m, QObject*) { mClearClipboardClick(m); }},
        {.name = "FileNewItem",
         .tools = {"SpeedButton12"},
         .handler = [](CommandHost& m, QObject*) { FileNewItemClick(m); }},
    };
}

} // namespace clipboard_commands
