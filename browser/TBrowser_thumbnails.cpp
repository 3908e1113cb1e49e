// The image browser's thumbnail grid: the build that fills it, its paging, selection and sorting.

#include "browser/TBrowser.h"

#include <algorithm>
#include <filesystem>

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "services/file_names.h"
#include "widgets/image_transfer.h"
#include "services/settings_store.h"
#include "services/spi_loader.h"
#include "browser/CImageView.h"
#include "browser/TBrowser_pvt.h"
#include "browser/browser_settings.h"
#include "browser/folder_listing.h"
#include "browser/thumbnail_store.h"

namespace fs = std::filesystem;

using tbrowser::PathOf;

// The build's progress on the window: status texts, the job panel's picture, the cells as their
// thumbnails arrive, and the window's messages between images.
class TBrowser::Observer : public ThumbnailBuildObserver {
public:
    // Lives on the stack of BuildOnce and writes straight into the window's lists. Its calls to
    // processEvents let clicks, folder changes and a close arrive during the build, so window code
    // can run again inside these methods.
    explicit Observer(TBrowser& b) : b_(b) {}
    void Status(std::string_view text) override
    {
        b_.Status(QCoreApplication::translate("thumbnail_build", std::string(text).c_str()));
        QCoreApplication::processEvents();
    }
    void ItemDone(ThumbnailEvent& e, int done) override
    {
        BrowserLists& lists = b_.lists_;
        // BuildOnce cleared the lists, so their size differs from e.total at the first item and
        // matches from then on. All flags start as "0", not selected.
        if (static_cast<int>(lists.size()) != e.total) {
            // The first item: the lists get their places so that the visible page fills in as the
            // thumbnails arrive.
            lists.thumbnails.assign(static_cast<std::size_t>(e.total), std::string());
            lists.images.assign(static_cast<std::size_t>(e.total), std::string());
            lists.flags.assign(static_cast<std::size_t>(e.total), "0");
            b_.view_->topRow = 0;
            b_.view_->rangeAnchor = -1;
            b_.view_->Rebuild(true);
            b_.SetThumb();
        }
        const auto i = static_cast<std::size_t>(e.sortedIndex);
        // An unreadable image keeps its place but leaves its strings empty. SelectedFiles and
        // SelectedThumbnails skip such entries by their empty image name.
        if (i < lists.size() && e.status != ThumbnailStatus::Unreadable) {
            lists.thumbnails[i] = e.thumbnail.string();
            lists.images[i] = e.image.string();
            b_.view_->ItemArrived(e.sortedIndex, e.picture);
        }
        // Without a picture, or when the copy fails, the panel keeps the one before.
        if (e.picture) {
            QImage image;
            if (CopyToImage(e.picture, image)) b_.JobPicture->setPixmap(QPixmap::fromImage(image));
        }
        // ThumbnailProgressText's words, with the counts as placeholders.
        b_.Status(TBrowser::tr("サムネイル作成／読込中：全%1 のうち %2 を処理中・・・しばらくお待ちください")
                      .arg(e.total)
                      .arg(done));
    }
    void Idle() override { QCoreApplication::processEvents(); }

private:
    TBrowser& b_;
};

// A flag of "1" marks a selected entry. The result follows the order of the lists, so it changes
// with sorting.
QStringList TBrowser::SelectedFiles() const
{
    QStringList files;
    for (std::size_t i = 0; i < lists_.size() && i < lists_.flags.size(); ++i)
        if (lists_.flags[i] == "1" && !lists_.images[i].empty()) files.push_back(NameFromBytes(lists_.images[i]));
    return files;
}

// Uses the same test as SelectedFiles, so entry i here belongs to entry i there. A missing
// thumbnail adds an empty string instead of being skipped, which keeps the two results in step.
QStringList TBrowser::SelectedThumbnails() const
{
    QStringList thumbnails;
    for (std::size_t i = 0; i < lists_.size() && i < lists_.flags.size(); ++i)
        if (lists_.flags[i] == "1" && !lists_.images[i].empty())
            thumbnails.push_back(i < lists_.thumbnails.size() ? NameFromBytes(lists_.thumbnails[i]) : QString());
    return thumbnails;
}

// ---- the thumbnail build ---------------------------------------------------------------

void TBrowser::SpeedButton2Click()
{
    // A waiting automatic look is dropped, since the build asked for here covers the current
    // folder anyway.
    autoTimer_->stop();
    autoPending_ = false;
    if (building_) {
        // A look at the folder gives way to the build the user asks for.
        if (buildKind_ == BuildKind::Looking) {
            // Build takes nextBuild_ up once the look has returned. If a written build is already
            // running, the click changes nothing.
            nextBuild_ = BuildKind::Written;
            abort_ = true;
        }
        return;
    }
    Build(BuildKind::Written);
}

// Runs some time after the request, so it checks everything again. When a build is running or the
// window is hidden, autoPending_ is left set, so that the request isn't lost.
void TBrowser::AutoBuild()
{
    if (!autoPending_ || building_ || !isVisible()) return;
    autoPending_ = false;
    if (BrowserOptions().AutoThumbnail == 0 || folder_ == listedFolder_) return;
    Build(BuildKind::Looking);
}

// Build(Looking) is called directly because AutoBuild would turn the request down: folder_ still
// equals listedFolder_ after a file command.
void TBrowser::Relist()
{
    // After a file command: a folder only looked at is looked at again, without writing into it.
    if (!listedWritten_ && BrowserOptions().AutoThumbnail != 0) {
        autoTimer_->stop();
        autoPending_ = false;
        if (!building_) Build(BuildKind::Looking);
        return;
    }
    SpeedButton2Click();
}

void TBrowser::Build(BuildKind kind)
{
    // A build may be cut short for another (a new folder, F4 during a look); the next runs once
    // the cut one has returned, so only one build ever runs.
    for (;;) {
        // Returns when the build has finished or was cut short. Changing from folder A to B during
        // a look at A sets autoPending_ and abort_; the aborted look leaves listedFolder_ empty,
        // so the test below starts a look at B.
        BuildOnce(kind);
        if (destroyed_) return;
        // The user's own request goes before an automatic look. It is reset before the next round,
        // or the loop would repeat it without end.
        if (nextBuild_) {
            kind = *nextBuild_;
            nextBuild_.reset();
            continue;
        }
        if (autoPending_ && BrowserOptions().AutoThumbnail != 0 && folder_ != listedFolder_) {
            if (!isVisible()) return; // when the window is shown again
            autoPending_ = false;
            kind = BuildKind::Looking;
            continue;
        }
        autoPending_ = false;
        return;
    }
}

void TBrowser::BuildOnce(BuildKind kind)
{
    // Set before anything that can process events: the other entry points test building_ and don't
    // start a second build inside this one.
    building_ = true;
    buildKind_ = kind;
    // Clears an abort left over from the last build, which would otherwise stop this one at once.
    abort_ = false;
    layoutSuspended_ = true;
    toolButtons_.value(QStringLiteral("SpeedButton11"))->setEnabled(true);
    // During a look F4 stays at hand: it takes over.
    toolButtons_.value(QStringLiteral("SpeedButton2"))->setEnabled(kind == BuildKind::Looking);
    // The job panel sits in the lower right corner, so the cells can fill in beside it.
    JobPicture->clear();
    JobPanel->move(ImagePanel->width() - JobPanel->width() - 4, ImagePanel->height() - JobPanel->height() - 4);
    JobPanel->show();
    JobPanel->raise();
    // Copied before the lists are cleared, because the build is handed the former lists.
    const BrowserLists previous = lists_;
    view_->DestroyCells();
    lists_.clear();
    // Stays empty if the build is aborted, so a half-filled grid doesn't count as listed and the
    // folder can be looked at again.
    listedFolder_.clear();
    view_->topRow = 0;
    view_->rangeAnchor = -1;
    view_->UpdateCounters();

    // The build keeps its own copy, since folder_ can change while events are processed.
    // FolderChanged compares with buildFolder_ to tell whether the running build is still wanted.
    const QString folder = buildFolder_ = folder_;
    ThumbnailBuildOptions options;
    const BrowserSettings& settings = BrowserOptions();
    options.thumbSave = settings.ThumbSave;
    options.enableFile = settings.EnableFile;
    options.cacheFolder = ThumbnailCacheFolder();
    // Points at the member itself, so a value set by the stop button, a new folder or a close
    // reaches the running build.
    options.abort = &abort_;
    options.cacheOnly = kind == BuildKind::Looking;
    options.shared = {SharedThumbnailRoot(), settings.SharedThumbnails != 0};
    UsePluginFolder(Settings().SusiePluginPath);
    options.fallback = [](const fs::path& file) { return LoadPictureWithPlugins(file); };
    Observer observer(*this);
    SetThumbnailsFollowOrientation(Settings().FollowOrientation != 0);
    // Runs to its end inside this call and reports through the observer. The window may have been
    // destroyed meanwhile, hence the test that follows before any widget is touched.
    ThumbnailBuildResult result = RunThumbnailBuild(PathOf(folder), options, previous, observer);
    if (destroyed_) return;

    // The final lists replace those the observer filled in piece by piece. After an abort they are
    // taken over too, but the folder isn't recorded as listed.
    lists_ = std::move(result.lists);
    if (!result.aborted) {
        listedFolder_ = folder;
        listedWritten_ = kind == BuildKind::Written;
    }
    JobPanel->hide();
    JobPicture->clear();
    RefreshFileList();
    view_->topRow = 0;
    view_->rangeAnchor = -1;
    // With nothing to show, the cells are removed and both counters are set to 0 by hand instead
    // of rebuilding the grid.
    if (result.noImages || lists_.size() == 0) {
        view_->DestroyCells();
        StaticText3->setText(QStringLiteral("0"));
        StaticText5->setText(QStringLiteral("0"));
    } else {
        view_->Rebuild(true);
    }
    SetThumb();
    // Cleared only after the grid stands, so a resize up to here is still ignored by AreaResized.
    building_ = false;
    layoutSuspended_ = false;
    toolButtons_.value(QStringLiteral("SpeedButton11"))->setEnabled(false);
    toolButtons_.value(QStringLiteral("SpeedButton2"))->setEnabled(true);
}

// Only raises the flag; BuildOnce tidies up when the build returns. With no further build waiting,
// Build then ends.
void TBrowser::SpeedButton11Click()
{
    abort_ = true;
}

// ---- view and paging --------------------------------------------------------------------

void TBrowser::SetThumb()
{
    // Resize events can reach the event filter before the view exists.
    if (!view_) return;
    const paging::Thumb t =
        paging::ThumbOf(ScrArea->height(), view_->topRow, view_->visibleRows, view_->totalRows, lists_.images.empty());
    // At least one pixel high, so the thumb doesn't vanish when there are many rows.
    ScrBar->setGeometry(0, t.top, ScrArea->width(), std::max(t.height, 1));
}

void TBrowser::AreaResized()
{
    // During a build the grid isn't laid out again; BuildOnce rebuilds it at the end.
    if (layoutSuspended_ && building_) return;
    layoutSuspended_ = true;
    view_->Rebuild(false);
    SetThumb();
    layoutSuspended_ = false;
}

void TBrowser::wheelEvent(QWheelEvent* event)
{
    // One event moves one row, however large its delta. A purely sideways turn moves nothing.
    if (event->angleDelta().y() < 0) view_->RowDown();
    else if (event->angleDelta().y() > 0) view_->RowUp();
    event->accept();
}

// Returning true keeps an event from the watched widget; returning false lets the widget handle it
// as well.
bool TBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) { // the main window (no call into it: it may be going)
        if (event->type() == QEvent::Close) {
            // Noted now, before the close goes on. Aborting alone wouldn't do: nextBuild_ and
            // autoPending_ are cleared as well, or the loop in Build would start another build
            // while the program closes.
            visibleAtClose_ = isVisible();
            abort_ = true;
            autoPending_ = false;
            nextBuild_.reset();
            autoTimer_->stop();
        }
        return false;
    }
    if (watched == ScrollBox1) {
        if (event->type() == QEvent::Resize && view_) AreaResized();
        // Consumed here, so the widget doesn't scroll by itself in addition to the row step.
        if (event->type() == QEvent::Wheel) {
            wheelEvent(static_cast<QWheelEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_PageDown: view_->PageDown(); return true;
            case Qt::Key_PageUp: view_->PageUp(); return true;
            case Qt::Key_Down: view_->RowDown(); return true;
            case Qt::Key_Up: view_->RowUp(); return true;
            case Qt::Key_Home: view_->FirstPage(); return true;
            case Qt::Key_End: view_->LastPage(); return true;
            default: break;
            }
        }
        return false;
    }
    if (watched == ScrArea) {
        if (event->type() == QEvent::Resize) SetThumb();
        if (event->type() == QEvent::MouseButtonPress) TrackPressed(static_cast<QMouseEvent*>(event));
        return false;
    }
    if (watched == ScrBar) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: ThumbPressed(static_cast<QMouseEvent*>(event)); return true;
        case QEvent::MouseMove:
            // The first move after a press steps one row and ends the drag, so another step takes
            // a new press.
            if (thumbDrag_) {
                thumbDrag_ = false;
                if (static_cast<QMouseEvent*>(event)->position().y() < thumbDragY_) view_->RowUp();
                else view_->RowDown();
            }
            return true;
        case QEvent::MouseButtonRelease: thumbDrag_ = false; return true;
        default: return false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TBrowser::ThumbPressed(QMouseEvent* event)
{
    thumbDrag_ = true;
    thumbDragY_ = static_cast<int>(event->position().y());
}

// The press and ScrBar->y() are both in ScrArea's coordinates, where SetThumb places the thumb. A
// press above the thumb goes a page up, any other a page down.
void TBrowser::TrackPressed(QMouseEvent* event)
{
    if (event->position().y() < ScrBar->y()) view_->PageUp();
    else view_->PageDown();
}

// popup() returns at once, unlike exec(); the chosen action arrives later through its own signal.
void TBrowser::OpenPopup(int)
{
    PopupMenu1->popup(QCursor::pos());
}

void TBrowser::mAllClick()
{
    view_->SelectAll();
}

void TBrowser::mNoneClick()
{
    view_->SelectNone();
}

void TBrowser::mSortClick()
{
    // A running build writes into the lists by index, so moving entries now would mix them up.
    if (building_) return;
    // A bubble sort of neighbours on the upper-cased file name, moving all three lists together.
    const bool descending = sortDirection_ == 0;
    // The keys are made once and swapped along with the lists. "b.png" and "A.png" are compared as
    // "B.PNG" and "A.PNG", so the case of ASCII letters doesn't count.
    std::vector<std::string> keys;
    for (const std::string& image : lists_.images) keys.push_back(UpperAscii(fs::path(image).filename().string()));
    const std::size_t n = keys.size();
    // After each pass the last place is settled: with 3 names, pass 0 compares 0-1 and 1-2, pass 1
    // only 0-1. Writing pass + 1 < n avoids the unsigned wrap of n - 1 for an empty list.
    for (std::size_t pass = 0; pass + 1 < n; ++pass) {
        bool swapped = false;
        for (std::size_t i = 0; i + 1 < n - pass; ++i) {
            // Strict in both directions, so equal names are not swapped and keep their order.
            const bool outOfOrder = descending ? keys[i] < keys[i + 1] : keys[i + 1] < keys[i];
            if (!outOfOrder) continue;
            std::swap(keys[i], keys[i + 1]);
            std::swap(lists_.images[i], lists_.images[i + 1]);
            std::swap(lists_.thumbnails[i], lists_.thumbnails[i + 1]);
            // The selection moves with its image.
            std::swap(lists_.flags[i], lists_.flags[i + 1]);
            swapped = true;
        }
        if (!swapped) break;
    }
    // The next click sorts the other way: 0 sorts descending and leaves 1, which then sorts
    // ascending and leaves 0.
    sortDirection_ = descending ? 1 : 0;
    view_->topRow = 0;
    // The anchor is an index, and after the sort another image may stand there.
    view_->rangeAnchor = -1;
    view_->Rebuild(true);
    SetThumb();
}
