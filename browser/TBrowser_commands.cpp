// The image browser hands its images on: to the editor, the single-image and slide shows, the
// batch, rename and catalogue commands; and its options dialog.

#include "browser/TBrowser.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

#include "app/command_host.h"
#include "app/ToolForm.h"
#include "services/file_names.h"
#include "browser/CImageView.h"
#include "browser/TBrowser_pvt.h"
#include "browser/TNewFullScr.h"
#include "browser/TfBrowserOption.h"
#include "browser/batch_commands.h"
#include "browser/browser_settings.h"

using tbrowser::PathOf;

namespace {

// Seconds for the slide show's edit: its leading decimal digits; none count 0.
int SlideSeconds(const QString& text)
{
    // Reading stops at the first character that is not a digit, so "12s" gives 1 and then 1 * 10 +
    // 2 = 12, while "abc" and an empty text give 0. STime takes three characters at most, so the
    // result stays within 999 and still fits an int once it is turned into milliseconds.
    int seconds = 0;
    for (QChar c : text.trimmed()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        seconds = seconds * 10 + (c.unicode() - '0');
    }
    return seconds;
}

} // namespace

// ---- handing images to the editor and the shows ------------------------------------------

void TBrowser::OpenInEditor(const QStringList& images)
{
    // The menu update waits until the last image is open, so it runs once for the whole list. With
    // AutoClose the browser is hidden, not destroyed, and keeps its folder and selection.
    for (const QString& image : images) main_.OpenImageFile(image);
    main_.UpdateMenuItems();
    if (BrowserOptions().AutoClose == 1) hide();
}

void TBrowser::CellDoubleClick(int index)
{
    if (index < 0 || index >= static_cast<int>(lists_.size())) return;
    const QString image = NameFromBytes(lists_.images[static_cast<std::size_t>(index)]);
    if (BrowserOptions().DoubleClick == 1) ShowOneImage(image, false);
    else OpenInEditor({image});
}

void TBrowser::FileListBox1DblClick()
{
    // The path comes from the item's UserRole data, not from the text the list shows.
    QListWidgetItem* item = FileListBox1->currentItem();
    if (!item) return;
    const QString image = item->data(Qt::UserRole).toString();
    if (BrowserOptions().DoubleClick == 1) ShowOneImage(image, true);
    else OpenInEditor({image});
}

void TBrowser::SpeedButton1Click()
{
    const QStringList images = SelectedFiles();
    // Without this return an empty selection would still hide the browser when AutoClose is set.
    if (images.isEmpty()) return;
    OpenInEditor(images);
}

void TBrowser::pmSorvaneClick()
{
    // The popup commands work on the cell the menu was opened on, whatever is selected. The range
    // check also covers an index that no longer fits the lists.
    const int i = view_->popupIndex;
    if (i < 0 || i >= static_cast<int>(lists_.size())) return;
    OpenInEditor({NameFromBytes(lists_.images[static_cast<std::size_t>(i)])});
}

void TBrowser::mbPreviewClick()
{
    const int i = view_->popupIndex;
    if (i < 0 || i >= static_cast<int>(lists_.size())) return;
    ShowOneImage(NameFromBytes(lists_.images[static_cast<std::size_t>(i)]), true);
}

void TBrowser::ShowOneImage(const QString& image, bool fileListVariant)
{
    // The screen is taken while the browser is still visible, and the primary one stands in when
    // the window has none. geometry() is the whole screen, desktop panels included.
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    hide();
    ShowPicture picture = LoadShowPicture(PathOf(image), screen.size(), BrowserOptions().FullScrHQ == 1,
                                          fileListVariant ? 0 : 1, main_.ScreenPaletteSize() == 256);
    // A picture that could not be loaded opens no viewer; control falls through to show(), so the
    // hidden browser comes back either way.
    if (picture.image) {
        TNewFullScr viewer(nullptr);
        viewer.setGeometry(screen);
        viewer.SetPicture(std::move(picture));
        ShowModal(viewer);
    }
    show();
}

void TBrowser::mViewFilesClick()
{
    const QStringList images = SelectedFiles();
    if (images.isEmpty()) return;
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    hide();
    {
        // One show window serves the whole selection, and ShowModal returns once per picture. The
        // inner block destroys the window before the browser is shown again.
        TSlideShow display(nullptr);
        display.setGeometry(screen);
        for (const QString& image : images) {
            ShowPicture picture = LoadShowPicture(PathOf(image), screen.size(), BrowserOptions().SlideShowHQ == 1, 0,
                                                  main_.ScreenPaletteSize() == 256);
            if (!picture.image) continue; // unreadable: skipped
            display.SetPicture(std::move(picture));
            // The text "10" gives 10000 ms. With 0 the timer is not started, so the picture does
            // not change by time.
            display.Timer->setInterval(SlideSeconds(STime->text()) * 1000);
            if (SlideSeconds(STime->text()) > 0) display.Timer->start();
            ShowModal(display);
            display.Timer->stop();
            if (display.Stopped()) break;
        }
    }
    show();
}

void TBrowser::mBrowserOptionClick()
{
    TfBrowserOption dialog(this);
    ShowModal(dialog);
}

// ---- batch, rename and catalogue ----------------------------------------------------------

void TBrowser::QuickRetouchClick(int mode)
{
    // While a build runs the command is dropped without a message, as in the two handlers below.
    if (building_) return;
    OpenBatchJob(main_, SelectedFiles(), CurrentFolder(), mode, this);
    // A new output folder shows in the tree; the automatic correction leaves the tree as it was.
    if (mode != QuickRetouchCommands().front().mode) RefreshFolderTree();
}

void TBrowser::R2Click()
{
    if (building_) return;
    // Images and thumbnails go over as two lists in the same order, so that entry i of one belongs
    // to entry i of the other. The folder is listed again only when the renaming reports true.
    if (SerialRename(main_, SelectedFiles(), SelectedThumbnails(), CurrentFolder(), this)) Relist();
}

void TBrowser::mMakeAlbumClick()
{
    if (building_) return;
    // Copied thumbnails must be current.
    if (BrowserOptions().RemakeSN == 0) RunBuild();
    MakeAlbum(main_, CurrentFolder(), this);
}
