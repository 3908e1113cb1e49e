/*
 * Shows the active child's picture in a full-screen view, either to look at it or to mark a part
 * to cut. FullScreenCommands ties both actions to their command and tool names. Each handler
 * returns early without a child that holds a picture, and otherwise opens a TFullScreenView and
 * waits in ShowModal. After a cut session the clipboard notice, the optional paste and the menu
 * update follow in that order.
 */
#include "browser/fullscreen_commands.h"

#include <QCoreApplication>

#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/ToolForm.h"
#include "app/clipboard_commands.h"
#include "widgets/image_transfer.h"
#include "services/settings_store.h"
#include "browser/TFullScreenView.h"
#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "imagekit/imgkit.h"

CommandTable FullScreenCommands()
{
    return {
        {.name = "DispStrech",
         .tools = {"sbFull"},
         .handler = [](CommandHost& m, QObject*) { fullscreen_commands::sbFullClick(m); }},
        {.name = "CutItem",
         .tools = {"CutBtn"},
         .handler = [](CommandHost& m, QObject*) { fullscreen_commands::CutItemClick(m); }},
    };
}

namespace fullscreen_commands {
namespace {

// The high-quality reduction of the whole picture to size; empty when it cannot be made.
QImage Reduced(CommandHost& main, const ImageBlock& picture, ScreenSize size)
{
    ImageBlock full;
    const ImageBlock* source = &picture;
    // The resampling gets a 24-bit source; other depths are converted in a copy, so the child's
    // picture stays as it is. full owns that copy and must outlive source.
    if (picture.BitCount() != 24) {
        full = ImgKitConvertColor(ImgKitCopy(picture, "", ""), 24, 0, 0, "", "");
        if (!full || full.BitCount() != 24) return {};
        source = &full;
    }
    ImageBlock small = CreateBlankDib(size.width, size.height, 3);
    if (!small) return {};
    {
        WaitForApply wait(main.WaitMessage(), QCoreApplication::translate("fullscreen_commands", "画像縮小中"),
                          size.height, false);
        if (!ResampleAreaAverage(small, *source, wait)) return {};
    }
    QImage image;
    if (!CopyToImage(small, image)) return {};
    return image;
}

} // namespace

void sbFullClick(CommandHost& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    TFullScreenView view(main.Frame());
    const ScreenSize screen = view.Screen();
    const int width = child->picture.Width(), height = child->picture.Height();
    const ScreenSize fit = ScreenFit(width, height, screen.width, screen.height);
    QImage shown;
    // Only a fit that loses height is resampled: 2000 x 1000 on 1000 x 800 gives 1000 x 500 and
    // qualifies.
    if (Settings().FullScrHighQuality == 1 && child->bitDepth >= 16 && main.ScreenPaletteSize() == 0 &&
        fit.height < height)
        shown = Reduced(main, child->picture, fit);
    // A reduction that was skipped or came back empty falls through to the unreduced picture,
    // still shown at the size fit.
    if (shown.isNull() && !CopyToImage(child->picture, shown)) return;
    view.ShowImage(shown, fit);
    ShowModal(view);
}

bool CutItemClick(CommandHost& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return false;
    bool cut = false;
    {
        // The inner block ends the view and the disabled state before the paste below runs.
        PanelDisabledScope busy(&main);
        TFullScreenView view(main.Frame());
        view.PrepareCutMode(child->picture.Width(), child->picture.Height(), child->picture);
        cut = ShowModal(view) == QDialog::Accepted && view.CutDone();
    }
    main.ClipboardChanged();
    if (cut && Settings().AutoPaste == 1) clipboard_commands::PasteItemClick(main);
    main.UpdateMenuItems();
    return cut;
}

} // namespace fullscreen_commands
