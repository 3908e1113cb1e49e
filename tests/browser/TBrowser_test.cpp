/*
 * Drives the image browser through its handlers, menu actions and simulated mouse and key events,
 * then checks its lists, cells, messages, settings and the files on the disk. Before a test, init
 * makes a photo folder, a separate thumbnail cache and scripted answers to the folder and text
 * questions. The usual path is MakePhotos, Open, then SpeedButton2Click, which builds the
 * thumbnails and fills the lists that selecting, copying, renaming and deleting work on. A setting
 * written while the browser is already open is followed by FormShow, which makes the browser read
 * it.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QWindow>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QApplication>

#include "widgets/RadioGroup.h"
#include "app/folder_picker.h"
#include "services/settings_store.h"
#include "browser/CImageView.h"
#include "browser/TAlbumForm.h"
#include "browser/TBatchJobForm.h"
#include "browser/TBrowser.h"
#include "browser/TNewFullScr.h"
#include "browser/TRenameRule.h"
#include "browser/batch_commands.h"
#include "browser/TfBrowserOption.h"
#include "imagekit/photo_metadata.h"
#include "tests/support/test_exif.h"
#include "browser/browser_settings.h"
#include "browser/file_ops.h"
#include "browser/full_screen_geometry.h"
#include "browser/thumbnail_store.h"
#include "tests/browser/browser_support.h"
#include "tests/support/ui_fixture.h"

namespace fs = std::filesystem;

namespace {

// Takes the place of the desktop's trash. It deletes the file for good and keeps its name, so a
// test can compare what was handed over and in which order.
class RecordingTrash : public TrashCan {
public:
    // A refusal leaves the file untouched and fills in the reason, which the browser puts into its
    // message after the file name.
    bool MoveToTrash(const fs::path& file, std::string& reason) override
    {
        if (file.filename() == refused) {
            reason = "refused by the test";
            return false;
        }
        // The name is taken down before the removal and without its folder, so images and
        // thumbnails appear in the order of the calls.
        trashed.push_back(file.filename().string());
        return fs::remove(file);
    }
    std::vector<std::string> trashed;
    // File name without folder that is to be turned down; the tests set it before the deletion.
    std::string refused;
};

// File names in the order of the list, which is the order of the cells.
QStringList Names(const BrowserLists& lists)
{
    QStringList names;
    for (const std::string& i : lists.images) names.push_back(QString::fromStdString(fs::path(i).filename().string()));
    return names;
}

bool Exists(const fs::path& p)
{
    return fs::exists(p);
}

// Every file of a folder with its size and modification time.
std::map<std::string, std::pair<std::uintmax_t, std::time_t>> Snapshot(const fs::path& folder)
{
    // A map sorts by name, so two snapshots compare equal whatever order the directory is read in.
    // Sizes are asked for each entry, so the folder should hold plain files and no subfolders.
    std::map<std::string, std::pair<std::uintmax_t, std::time_t>> files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = {e.file_size(), ModifiedOf(e.path())};
    return files;
}

} // namespace

// One object serves all the tests. The browser belongs to the main window that ui_ provides, while
// the folders and the scripted answers are members here.
class TBrowserTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        ui_.Init();
        root_ = fs::path(ui_.Dir().path().toStdString());
        photos_ = root_ / "photos";
        fs::create_directories(photos_);
        fs::create_directories(root_ / "cache");
        // The cache lies outside the photo folder, so the parent folder of a thumbnail tells
        // whether it was stored with the photos or just kept for display.
        SetThumbnailCacheFolder(root_ / "cache");
        // 0 stores one .sam file beside each photo, 1 stores an archive in the folder. Many file
        // counts below rely on the .sam form.
        WriteSetting("ThumbSave", "0", "Browser");
        // Stands in for the folder dialog: it notes the title and returns folderAnswer_, where an
        // empty string means that the user cancelled.
        SetFolderAnswerer([this](const QString& title) {
            folderTitles_.push_back(title);
            return folderAnswer_;
        });
        texts_.clear();
        SetTextAnswerer([this](const TextRequest& r) {
            texts_.push_back(r.caption + QLatin1Char('|') + r.prompt + QLatin1Char('|') + r.initial);
            // When the prepared answers run out, a default TextAnswer is returned and counts as
            // cancelled. An empty text that was prepared is different: it is an accepted answer
            // without a name.
            if (textAnswers_.isEmpty()) return TextAnswer{};
            return TextAnswer{true, textAnswers_.takeFirst()};
        });
    }
    void cleanup()
    {
        // Both answerers hold a pointer to this object and are installed for the whole program, so
        // they are taken out before the fixture is cleaned up.
        SetFolderAnswerer({});
        SetTextAnswerer({});
        SetThumbnailCacheFolder({});
        ui_.Cleanup();
    }

    void pagingArithmetic()
    {
        // The values fit cells 110 x 130 apart after a margin of 10: (457 - 10) / 110 gives 4
        // columns and (397 - 10) / 130 is 2.97, so 2 rows. A height of 400 is the first to give 3.
        QCOMPARE(paging::Columns(457), 4);
        QCOMPARE(paging::VisibleRows(397), 2);
        // Ten images in four columns fill two rows and start a third, so the division rounds up.
        // Zero columns give zero rows instead of a division by zero.
        QCOMPARE(paging::TotalRows(10, 4), 3);
        QCOMPARE(paging::TotalRows(10, 0), 0);
        // 10 images in 4 columns, 2 visible rows: one page down and the last page both give row 1.
        QCOMPARE(paging::PageDown(0, 2, 3), 1);
        QCOMPARE(paging::LastPage(0, 2, 3), 1);
        // The last top row is 3 - 2 = 1, and moving on from there stays at 1, by a page as well as
        // by a row.
        QCOMPARE(paging::PageDown(1, 2, 3), 1);
        QCOMPARE(paging::RowDown(1, 2, 3), 1);
        QCOMPARE(paging::RowDown(0, 2, 3), 1);
        QCOMPARE(paging::PageDown(0, 2, 10), 2);
        QCOMPARE(paging::PageUp(5, 2), 3);
        // Paging up ends at row 0 and does not go negative.
        QCOMPARE(paging::PageUp(2, 2), 0);
        QCOMPARE(paging::RowUp(0), 0);
        // 3 of 12 rows on a 271-pixel track: 68 high; at row 4, 271 * 4 / 12 rounded.
        QCOMPARE(paging::ThumbOf(271, 0, 3, 12, false).height, 68);
        // 271 x 4 / 12 is 90.3 and gives 90; the height above is 271 x 3 / 12 = 67.75 and gives
        // 68.
        QCOMPARE(paging::ThumbOf(271, 4, 3, 12, false).top, 90);
        // Without rows the thumb fills the whole track, and the division by the number of rows is
        // avoided.
        QCOMPARE(paging::ThumbOf(271, 0, 3, 0, false).height, 271);
        QCOMPARE(paging::ThumbOf(271, 0, 3, 12, true).top, 0);
    }

    void screenFit()
    {
        // The side that exceeds the screen most sets the scale: 2048 to 1024 halves the height to
        // 500, and below it 2000 to 768 turns 1000 into 384.
        QCOMPARE(ScreenFit(2048, 1000, 1024, 768), (ScreenSize{1024, 500}));
        QCOMPARE(ScreenFit(1000, 2000, 1024, 768), (ScreenSize{384, 768}));
        // A picture that fits keeps its size; it is not enlarged.
        QCOMPARE(ScreenFit(800, 600, 1024, 768), (ScreenSize{800, 600}));
        // 2000 x 1024 / 3000 is 682.67 and is cut to 682.
        QCOMPARE(ScreenFit(3000, 2000, 1024, 768), (ScreenSize{1024, 682}));
        // The single-image show uses the same fit.
        WriteJpegPicture(photos_ / "thin.jpg", 1, 1200);
        const ShowPicture thin = LoadShowPicture(photos_ / "thin.jpg", QSize(1024, 768), false, 0, false);
        // 1 x 768 / 1200 is 0.64 and would be cut to 0. The width is held at 1, since a picture
        // without width could not be shown.
        QCOMPARE(thin.fitted, QSize(1, 768));
    }

    // Follows one build from the counters to the cells, then pages and resizes the same grid.
    void buildFillsTheGridAndCounters()
    {
        MakePhotos(10);
        TBrowser& b = Open();
        // This size gives 4 columns and 2 full rows, so 8 of the 10 images have a cell.
        SizeArea(b, 457, 397);
        // The handler returns when the build is over, so the lists can be read on the next line.
        b.SpeedButton2Click();
        QCOMPARE(b.Lists().size(), std::size_t(10));
        QCOMPARE(b.StaticText5->text(), QStringLiteral("10"));
        QCOMPARE(b.StaticText3->text(), QStringLiteral("0"));
        CImageView& v = b.View();
        QCOMPARE(v.columns, 4);
        QCOMPARE(v.visibleRows, 2);
        QCOMPARE(v.cellCount, 8);
        QCOMPARE(v.CellCaption(0)->text(), QStringLiteral("IMG_0000.JPG"));
        QVERIFY(!v.CellPicture(0)->pixmap().isNull());
        // The photos are 300 x 200, so the thumbnail is limited by its width of 100.
        QCOMPARE(v.CellPicture(0)->pixmap().width(), 100);
        // Cell 5 is in column 1 of row 1, because 5 = 1 x 4 + 1. Its place is x 120, y 140.
        QCOMPARE(v.Cell(5)->geometry(), QRect(1 * 110 + 10, 1 * 130 + 10, 108, 128));
        QVERIFY(Exists(photos_ / "IMG_0000.sam"));
        QCOMPARE(b.StatusText(), QString::fromUtf8(kBuildDoneText.data(), kBuildDoneText.size()));
        QVERIFY(b.ToolButton(QStringLiteral("SpeedButton2"))->isEnabled());
        QVERIFY(!b.ToolButton(QStringLiteral("SpeedButton11"))->isEnabled());
        // Paging: the last page of 3 rows shows the second and third.
        QVERIFY(v.LastPage());
        QCOMPARE(v.topRow, 1);
        // Rows 1 and 2 are shown, the second of them with two images: 4 + 2 cells.
        QCOMPARE(v.cellCount, 6);
        // The first cell shows item topRow x columns = 1 x 4 = 4.
        QCOMPARE(v.CellCaption(0)->text(), QStringLiteral("IMG_0004.JPG"));
        QVERIFY(v.FirstPage());
        QCOMPARE(v.topRow, 0);
        // A resize that changes neither columns nor rows loads nothing.
        const int loads = v.Loads();
        // 452 / 110 is still 4 columns and 386 / 130 still 2 rows, so the pictures on show can
        // stay.
        SizeArea(b, 462, 396);
        QCOMPARE(v.Loads(), loads);
        // 560 / 110 gives a fifth column, which moves images between rows, so the cells have to be
        // loaded again.
        SizeArea(b, 570, 400);
        QCOMPARE(v.columns, 5);
        QVERIFY(v.Loads() > loads);
    }

    // The same window goes from an empty folder to archive storage, which also shows that a build
    // without images leaves it usable.
    void emptyFolderAndArchiveStorage()
    {
        TBrowser& b = Open();
        b.SpeedButton2Click();
        QCOMPARE(b.StaticText5->text(), QStringLiteral("0"));
        QCOMPARE(b.View().cellCount, 0);
        QCOMPARE(b.StatusText(), QStringLiteral("表示できる画像はありません"));
        QVERIFY(!b.View().RowDown()); // paging an empty list reports it

        MakePhotos(3);
        WriteSetting("ThumbSave", "1", "Browser");
        // The setting was changed behind the browser's back; FormShow reads it again.
        b.FormShow();
        b.SpeedButton2Click();
        QCOMPARE(b.Lists().size(), std::size_t(3));
        // With archive storage the folder gets one archive and no .sam files. The lists then point
        // at single thumbnails unpacked into the cache folder.
        QVERIFY(Exists(photos_ / "SorvaneBrowse.MXA"));
        QVERIFY(!Exists(photos_ / "IMG_0000.sam"));
        QCOMPARE(fs::path(b.Lists().thumbnails[0]).parent_path(), root_ / "cache");
        QVERIFY(!b.View().CellPicture(0)->pixmap().isNull());
        // Closing the program removes the temporary thumbnails of the cache folder.
        const fs::path temp = b.Lists().thumbnails[0];
        // The browser goes with the old main window, so b must not be used from here on. The path
        // was copied beforehand for that reason.
        ui_.RestartMain();
        QVERIFY(!Exists(temp));
    }

    void abortEndsTheBuildWithWhatWasListed()
    {
        MakePhotos(6);
        TBrowser& b = Open();
        // The timer is queued before the build and fires when the build lets events through, so
        // the abort button is pressed while the photos are still being listed.
        QTimer::singleShot(0, &b, [&b] { b.SpeedButton21->click(); });
        b.SpeedButton2Click();
        // Where exactly the abort falls depends on the event loop, so the check asks for fewer
        // than six and not for a certain number.
        QVERIFY(b.Lists().size() < 6);
        QVERIFY(!b.Building());
        QVERIFY(b.ToolButton(QStringLiteral("SpeedButton2"))->isEnabled());
        // The abort counts for the build it interrupted; the next one runs to the end.
        b.SpeedButton2Click();
        QCOMPARE(b.Lists().size(), std::size_t(6));
    }

    // Choosing a folder shows its thumbnails without writing anything into it (either storage);
    // F4 then stores them there; a file command on a folder only looked at keeps to the cache.
    void choosingAFolderShowsItsThumbnailsWithoutWriting()
    {
        MakePhotos(10);
        // Taken before Open, because choosing the folder already starts the look.
        const auto before = Snapshot(photos_);
        TBrowser& b = Open();
        SizeArea(b, 457, 397);
        // The look runs from the event loop after SetCurrentFolder has returned, so the test has
        // to wait. The list can be full while the build is still finishing, hence the second wait.
        QTRY_COMPARE_WITH_TIMEOUT(b.Lists().size(), std::size_t(10), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!b.Building(), 10000);
        QCOMPARE(b.StaticText5->text(), QStringLiteral("10"));
        QCOMPARE(b.View().cellCount, 8);
        QVERIFY(!b.View().CellPicture(7)->pixmap().isNull());
        // Compares names, sizes and modification times, so a file that was rewritten in place
        // would show up too.
        QCOMPARE(Snapshot(photos_), before);
        for (const std::string& t : b.Lists().thumbnails) QCOMPARE(fs::path(t).parent_path(), root_ / "cache");
        // A deletion relists the folder as it was listed: still nothing written.
        RecordingTrash trash;
        b.SetTrashCan(&trash);
        b.View().CellPressed(0, Qt::LeftButton, {});
        ui_.AnswerMessagesWith(QMessageBox::Ok);
        b.mDeleteFilesClick();
        QCOMPARE(Names(b.Lists()).size(), 9);
        QCOMPARE(FileCount(photos_), 9);
        // The trash is a local of this test, so the browser's pointer to it is taken back before
        // the function ends.
        b.SetTrashCan(nullptr);
        // So does a rename, which brings no thumbnail of the cache into the folder.
        b.View().CellPressed(0, Qt::LeftButton, {});
        textAnswers_ = {QStringLiteral("renamed")};
        b.mRenameClick();
        QVERIFY(Exists(photos_ / "renamed.JPG"));
        // Nine photos are left after the deletion, and a .sam file brought over from the cache
        // would make ten.
        QCOMPARE(FileCount(photos_), 9);
        QCOMPARE(b.Lists().size(), std::size_t(9));
        // F4 writes as before.
        b.SpeedButton2Click();
        // Nine photos and their nine thumbnails.
        QCOMPARE(FileCount(photos_), 18);
        QCOMPARE(fs::path(b.Lists().thumbnails[0]).parent_path(), photos_);

        // Archive storage: no archive until F4.
        const fs::path second = root_ / "second";
        fs::create_directories(second);
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) WriteJpegPicture(second / name, 200, 150);
        WriteSetting("ThumbSave", "1", "Browser");
        b.FormShow();
        QVERIFY(b.SetCurrentFolder(QString::fromStdString(second.string())));
        QTRY_COMPARE_WITH_TIMEOUT(Names(b.Lists()), QStringList({"a.jpg", "b.jpg", "c.jpg"}), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!b.Building(), 10000);
        // The three photos alone: the look has shown them without making the archive.
        QCOMPARE(FileCount(second), 3);
        b.SpeedButton2Click();
        QVERIFY(Exists(second / "SorvaneBrowse.MXA"));

        // Off: a chosen folder waits for F4, as it used to.
        WriteSetting("AutoThumbnail", "0", "Browser");
        b.FormShow();
        QVERIFY(b.SetCurrentFolder(QString::fromStdString(photos_.string())));
        // There is no event to wait for when nothing should happen. The pause gives an unwanted
        // look the time to start.
        QTest::qWait(50);
        // The lists still show the folder before this one, although another is chosen.
        QCOMPARE(Names(b.Lists()), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    }

    // A folder chosen while the look at another runs cuts that look short; F4 pressed during a
    // look takes over and writes.
    void lookGivesWayToANewFolderAndToF4()
    {
        // Enough photos for the look to be still running when the timers below get their turn.
        MakePhotos(40);
        const fs::path second = root_ / "second";
        fs::create_directories(second);
        for (const char* name : {"a.jpg", "b.jpg"}) WriteJpegPicture(second / name, 200, 150);
        // Open is not used, since it would choose the photo folder before the timer is connected.
        TBrowser& b = BrowserWindow(ui_.Main());
        b.show();
        bool changedDuringBuild = false;
        int items = 0;
        // The timer is declared after the variables its slot writes to, so it is destroyed first
        // if a check leaves the function early.
        QTimer poll;
        connect(&poll, &QTimer::timeout, &b, [&] {
            // The slot waits until at least one photo is listed, then acts a single time; from
            // then on items is above 0.
            if (!b.Building() || items > 0) return;
            items = static_cast<int>(b.Lists().size());
            if (items == 0) return;
            changedDuringBuild = true;
            // The folder is changed from inside the running look, which is the case where two
            // builds could mix their results.
            b.SetCurrentFolder(QString::fromStdString(second.string()));
        });
        poll.start(0);
        b.SetCurrentFolder(QString::fromStdString(photos_.string()));
        QTRY_COMPARE_WITH_TIMEOUT(Names(b.Lists()), QStringList({"a.jpg", "b.jpg"}), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!b.Building(), 10000);
        poll.stop();
        QVERIFY(changedDuringBuild);
        QCOMPARE(b.CurrentFolder(), QString::fromStdString(second.string()));
        // The look that was cut short has written nothing into its folder.
        QCOMPARE(FileCount(photos_), 40);
        QCOMPARE(b.StaticText5->text(), QStringLiteral("2"));

        bool f4DuringLook = false;
        QTimer press;
        connect(&press, &QTimer::timeout, &b, [&] {
            if (!b.Building() || f4DuringLook) return;
            f4DuringLook = true;
            // N1 is the build command. It has to replace the running look and not be ignored
            // because a build is under way.
            b.Action(QStringLiteral("N1"))->trigger();
        });
        press.start(0);
        b.SetCurrentFolder(QString::fromStdString(photos_.string()));
        QTRY_VERIFY_WITH_TIMEOUT(f4DuringLook && !b.Building(), 10000);
        press.stop();
        QCOMPARE(b.Lists().size(), std::size_t(40));
        // Forty photos and forty thumbnails: the second run stored them, and it started over from
        // the first photo.
        QCOMPARE(FileCount(photos_), 80);
    }

    // Each key of the browser's menus runs its browser command while the main window, which holds
    // some of the same keys (Ctrl+C, Ctrl+X, Ctrl+R), is shown; and the main window's keys stay
    // its own while it is the active one.
    void menuKeysActInTheirOwnWindow()
    {
        // Qt reports two actions with the same key in one scope as a warning and runs neither, so
        // the warning itself is made a failure.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Ambiguous shortcut")));
        MakePhotos(2);
        // With 2 the browser stays open after an image window is activated, so a command cannot
        // hide the window that gets the next key.
        WriteSetting("AutoClose", "2", "Browser");
        ui_.Make(MakeDib24(64, 48, Rgb{10, 20, 30})); // so that the main window's commands are enabled
        QVERIFY(ui_.Main().Action(QStringLiteral("CopyItem"))->isEnabled());
        TBrowser& b = Open();
        b.SpeedButton2Click();
        QVERIFY(ui_.Main().isVisible());
        b.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b));
        QStringList keys;
        for (QAction* a : b.findChildren<QAction*>()) {
            if (a->shortcut().isEmpty()) continue;
            // A key of application scope would also act while the other window is active and would
            // clash with the main window's Ctrl+C.
            QCOMPARE(a->shortcutContext(), Qt::WindowShortcut);
            keys.push_back(a->shortcut().toString());
            int fired = 0;
            const auto c = connect(a, &QAction::triggered, &b, [&fired] { ++fired; });
            // The previous command may have brought another window to the front, so the browser is
            // made active again before each key.
            b.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&b));
            QTest::keySequence(&b, a->shortcut());
            // The slot writes to a variable of this loop pass, so it is disconnected before the
            // pass ends, and before the check that may leave the function.
            disconnect(c);
            QVERIFY2(fired == 1, qPrintable(a->objectName() + QLatin1Char(' ') + a->shortcut().toString()));
        }
        // The order in which Qt finds the actions is of no interest; after sorting, the list shows
        // a missing key as well as an extra one.
        keys.sort();
        QCOMPARE(keys, QStringList({"Ctrl+C", "Ctrl+N", "Ctrl+R", "Ctrl+X", "Del", "F2", "F3", "F4", "F5", "F6", "I"}));
        // The main window's keys are window keys too, and do not reach the browser.
        QAction* copy = b.Action(QStringLiteral("mCopyFiles"));
        int browserCopies = 0;
        connect(copy, &QAction::triggered, &b, [&browserCopies] { ++browserCopies; });
        // The browser hangs below the main window in the object tree, so a search there finds the
        // browser's actions too. Walking up the parents sorts them out.
        const auto inBrowser = [&b](QObject* o) {
            while (o && o != &b) o = o->parent();
            return o == &b;
        };
        for (QAction* a : ui_.Main().findChildren<QAction*>())
            if (!a->shortcut().isEmpty() && !inBrowser(a)) QCOMPARE(a->shortcutContext(), Qt::WindowShortcut);
        // From here on the test needs the main window to be active, which a program cannot demand
        // where the compositor decides it.
        if (CompositorPlacesWindows()) QSKIP("the compositor decides which window has the keys");
        ui_.Main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ui_.Main()));
        QTest::keySequence(&ui_.Main(), QKeySequence(QStringLiteral("Ctrl+C")));
        // The same key is held by both windows. With the main window active, the browser's copy
        // command does not run.
        QCOMPARE(browserCopies, 0);
    }

    // The browser is a window of its own (not transient for the main window, so it minimises
    // alone), always inside the screen's free area, and it does not keep the program alive once
    // the main window has closed.
    void aWindowOfItsOwnInsideTheScreen()
    {
        // PlaceInside: moved up and left into the area, shrunk only when larger than it.
        const QRect area(0, 0, 1400, 1000);
        // The lower edge would be at 522 + 493 = 1015, so the window moves up to 1000 - 493 = 507
        // and keeps its size.
        QCOMPARE(PlaceInside(QRect(389, 522, 622, 493), area), QRect(389, 507, 622, 493));
        QCOMPARE(PlaceInside(QRect(-40, -10, 622, 493), area), QRect(0, 0, 622, 493));
        // Both edges stick out: x becomes 1400 - 622 = 778 and y 507.
        QCOMPARE(PlaceInside(QRect(1000, 900, 622, 493), area), QRect(778, 507, 622, 493));
        QCOMPARE(PlaceInside(QRect(10, 10, 1600, 1200), area), QRect(0, 0, 1400, 1000));
        // The area need not start at 0; here its top is 24, so y 6 becomes 24 while x 5 is inside
        // and stays.
        QCOMPARE(PlaceInside(QRect(5, 6, 100, 100), QRect(0, 24, 1400, 976)), QRect(5, 24, 100, 100));
        // An empty area gives nothing to fit into, so the window is left as it is.
        QCOMPARE(PlaceInside(QRect(5, 6, 100, 100), QRect()), QRect(5, 6, 100, 100));

        TBrowser& b = Open();
        QCOMPARE(b.windowType(), Qt::Window);
        // The native window exists once the browser has been shown, and without it there is no
        // transient parent to ask for.
        QVERIFY(b.windowHandle());
        QVERIFY(!b.windowHandle()->transientParent());
        QVERIFY(!b.testAttribute(Qt::WA_QuitOnClose));
        const QRect available = b.screen()->availableGeometry();
        QVERIFY(available.contains(b.frameGeometry()));
        // Moved partly off the screen, it comes back when shown again.
        b.hide();
        // Just the lower part leaves the screen, so y has to change while x must stay, as the
        // check further down asks.
        b.move(available.x() + 40, available.bottom() - 100);
        b.show();
        QVERIFY(available.contains(b.frameGeometry()));
        QCOMPARE(b.frameGeometry().x(), available.x() + 40);
        // Hiding and showing again must not make the browser transient for the main window.
        QVERIFY(!b.windowHandle()->transientParent());
    }

    // File names are text, never markup, in the cells, their tips, the file list and the
    // messages; a long name keeps its start and its end, and its cell still opens it.
    void namesAreShownAsTheyStand()
    {
        // A valid file name that a label would take for an image tag if it guessed the format.
        const std::string markup = "<img src=x>.jpg";
        const std::string longName = "a_very_long_file_name_of_a_holiday_photograph_2026_summer.jpg";
        WriteJpegPicture(photos_ / markup, 120, 80);
        WriteJpegPicture(photos_ / longName, 120, 80);
        TBrowser& b = Open();
        SizeArea(b, 457, 397);
        b.SpeedButton2Click();
        CImageView& v = b.View();
        QCOMPARE(Names(b.Lists()),
                 QStringList({"<img src=x>.jpg", "a_very_long_file_name_of_a_holiday_photograph_2026_summer.jpg"}));
        QLabel* first = v.CellCaption(0);
        QCOMPARE(first->textFormat(), Qt::PlainText);
        QCOMPARE(first->text(), QStringLiteral("<img src=x>.jpg"));
        QLabel* second = v.CellCaption(1);
        const QString shown = second->text();
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY(shown.startsWith(QStringLiteral("a_very")));
        QVERIFY(shown.endsWith(QStringLiteral(".jpg")));
        // The shortened text has to fit the label, measured with the label's own font.
        QVERIFY(second->fontMetrics().horizontalAdvance(shown) <= second->width());
        // The label's text is no longer the file's name once it is shortened, so the full name is
        // kept in a property.
        QCOMPARE(second->property("name").toString(), QString::fromStdString(longName));
        QVERIFY(second->toolTip().contains(QStringLiteral("2026_summer.jpg")));
        QCOMPARE(b.FileListBox1->textElideMode(), Qt::ElideMiddle);
        // The tip is markup on purpose, so that Qt does not wrap the name; the name inside it
        // therefore has to be escaped.
        QCOMPARE(b.FileListBox1->item(0)->toolTip(),
                 QStringLiteral("<p style='white-space:pre'>&lt;img src=x&gt;.jpg</p>"));
        // Opening goes by the entry in the list and not by the shortened caption, as the window
        // title shows.
        QTest::mouseDClick(v.CellPicture(1), Qt::LeftButton);
        QCOMPARE(ui_.Main().Children().size(), 1);
        QVERIFY(ui_.Main().Children().front()->Caption().endsWith(QString::fromStdString(longName)));

        // The shared message box shows its text as plain text.
        const MessageAnswerer answerer = SetMessageAnswerer({});
        Qt::TextFormat format = Qt::AutoText;
        QString text;
        // ShowMessage does not return while its box is open, so the slot that reads and closes the
        // box has to be queued beforehand.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                format = box->textFormat();
                text = box->text();
                box->done(QMessageBox::Ok);
            }
        });
        // Closes the open window after five seconds if the slot above found no message box, so the
        // run does not hang.
        QTimer::singleShot(5000, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        ShowMessage(&b, QStringLiteral("<img src=x>.jpg"));
        // Put back before the checks, since a failing check leaves the function at once.
        SetMessageAnswerer(answerer);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(text, QStringLiteral("<img src=x>.jpg"));
    }

    // Covers the toggling rule, where a click changes one photo and leaves the others alone.
    void mouseSelection()
    {
        MakePhotos(10);
        TBrowser& b = Open();
        SizeArea(b, 680, 400); // 6 columns, 3 rows: every item on the page
        b.SpeedButton2Click();
        CImageView& v = b.View();
        QCOMPARE(v.cellCount, 10);
        // A Shift-click without a previous click toggles like a plain click.
        QTest::mouseClick(v.CellPicture(2), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(Flags(b), QStringLiteral("0010000000"));
        // The click has set the anchor, from which the next Shift-click would select a range.
        QCOMPARE(v.rangeAnchor, 2);
        QVERIFY(v.CellSelectedColour(2));
        QTest::mouseClick(v.CellPicture(2), Qt::LeftButton);
        QCOMPARE(Flags(b), QStringLiteral("0000000000"));
        QVERIFY(!v.CellSelectedColour(2));
        // From 7 back to 3: items 3 to 7, the anchor cleared; a second Shift-click toggles.
        QTest::mouseClick(v.CellPicture(7), Qt::LeftButton);
        QTest::mouseClick(v.CellPicture(3), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(Flags(b), QStringLiteral("0001111100"));
        QCOMPARE(v.rangeAnchor, -1);
        QCOMPARE(b.StaticText3->text(), QStringLiteral("5"));
        // The range has used up the anchor, so this click toggles item 9 alone and does not reach
        // from 3 or 7.
        QTest::mouseClick(v.CellPicture(9), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(Flags(b), QStringLiteral("0001111101"));
        // A right press remembers the item and never changes the selection.
        QTest::mousePress(v.CellPicture(0), Qt::RightButton);
        QCOMPARE(v.popupIndex, 0);
        QCOMPARE(Flags(b), QStringLiteral("0001111101"));
        // The right press has opened the popup menu, which would stand in the way of the mouse
        // events that follow.
        b.PopupMenu1->hide();
        QCOMPARE(b.SelectedFiles().size(), 6);
        // Selected files come in display order, so 3 is first although 7 was clicked first.
        QVERIFY(b.SelectedFiles().front().endsWith(QStringLiteral("/IMG_0003.JPG")));
        b.mNoneClick();
        QCOMPARE(b.StaticText3->text(), QStringLiteral("0"));
        // A rubber band from the empty part over the cells of the first two columns of the first row.
        QWidget* area = b.ScrollBox1;
        // (5, 5) lies in the margin of 10 before the first cell, so the press starts a band and
        // does not hit a photo.
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(5, 5));
        // The event is built by hand so that it states that the left button is held during the
        // move.
        QMouseEvent move(QEvent::MouseMove, QPointF(200, 60), area->mapToGlobal(QPointF(200, 60)), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(area, &move);
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(200, 60));
        // Column 1 covers x 120 to 228 and column 2 starts at 230, so a band ending at 200 touches
        // two cells. y 60 is still in the first row.
        QCOMPARE(Flags(b), QStringLiteral("1100000000"));
        b.mAllClick();
        QCOMPARE(b.StaticText3->text(), QStringLiteral("10"));
        QVERIFY(v.CellSelectedColour(9));
    }

    void sortReversesAndFlagsTravel()
    {
        MakePhotos(4);
        TBrowser& b = Open();
        b.SpeedButton2Click();
        b.View().CellPressed(1, Qt::LeftButton, {});
        b.mSortClick();
        QCOMPARE(Names(b.Lists()), QStringList({"IMG_0003.JPG", "IMG_0002.JPG", "IMG_0001.JPG", "IMG_0000.JPG"}));
        // The flag was on item 1 of 4 and moves to 4 - 1 - 1 = 2: it belongs to the photo and not
        // to the place.
        QCOMPARE(Flags(b), QStringLiteral("0010"));
        // Images, thumbnails and flags are parallel lists and have to be reversed together, or a
        // cell would show another photo's picture.
        QCOMPARE(fs::path(b.Lists().thumbnails[0]).filename().string(), std::string("IMG_0003.sam"));
        b.mSortClick();
        QCOMPARE(Names(b.Lists()), QStringList({"IMG_0000.JPG", "IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"}));
        QCOMPARE(Flags(b), QStringLiteral("0100"));
    }

    void openingInTheEditor()
    {
        MakePhotos(3);
        TBrowser& b = Open();
        b.SpeedButton2Click();
        // A double-click opens the image and leaves the selection as it was.
        QTest::mouseDClick(b.View().CellPicture(1), Qt::LeftButton);
        QCOMPARE(ui_.Main().Children().size(), 1);
        QVERIFY(ui_.Main().Children().front()->Caption().endsWith(QStringLiteral("IMG_0001.JPG")));
        QCOMPARE(Flags(b), QStringLiteral("000"));
        // With AutoClose 0 activating the image window hid the browser.
        QVERIFY(!b.isVisible());
        // The browser has just been hidden, and the next part has to see whether it stays.
        b.show();
        // With 2 the browser stays open although image windows are activated; with 1, set further
        // down, it is hidden after an image is opened from the file list.
        WriteSetting("AutoClose", "2", "Browser");
        b.FormShow();
        b.mAllClick();
        b.SpeedButton1Click();
        QCOMPARE(ui_.Main().Children().size(), 3); // the one already open is only focused
        QVERIFY(b.isVisible());
        WriteSetting("AutoClose", "1", "Browser");
        b.FormShow();
        // The handler works on the current row, so a row is set before it is called directly.
        b.FileListBox1->setCurrentRow(0);
        b.FileListBox1DblClick();
        QVERIFY(!b.isVisible());
    }

    void slideShowShowsTheReadableSelection()
    {
        MakePhotos(3);
        TBrowser& b = Open();
        b.SpeedButton2Click();
        b.mAllClick();
        // The file is cut after the build, so it is still listed and selected but can no longer be
        // decoded.
        fs::resize_file(photos_ / "IMG_0001.JPG", 100); // unreadable now: skipped
        // The field holds seconds and the timer milliseconds, so 3 becomes 3000.
        b.STime->setText(QStringLiteral("3"));
        QList<int> intervals;
        QList<QSize> sizes;
        ui_.Drive([&](QDialog& d) {
            auto& show = static_cast<TSlideShow&>(d);
            // -1 marks a picture without a running timer, which cannot be mistaken for an
            // interval.
            intervals.push_back(show.Timer->isActive() ? show.Timer->interval() : -1);
            sizes.push_back(show.Shown().size());
            return int(QDialog::Accepted);
        });
        ui_.ClearShown();
        b.mViewFilesClick();
        // Three are selected and one cannot be read, so two windows are shown.
        QCOMPARE(ui_.ShownNames(), QStringList({"SlideShow", "SlideShow"}));
        QCOMPARE(intervals, QList<int>({3000, 3000}));
        QVERIFY(b.isVisible());
        // STime without digits: no timer; every picture waits for a key.
        b.STime->setText(QStringLiteral("x"));
        intervals.clear();
        b.mViewFilesClick();
        QCOMPARE(intervals, QList<int>({-1, -1}));
        // Escape ends the whole show.
        ui_.Drive([&](QDialog& d) {
            QTest::keyClick(&d, Qt::Key_Escape);
            // Accepted is returned although Escape was pressed, so the show has to learn of the
            // end from the window and not from this result.
            return int(QDialog::Accepted);
        });
        ui_.ClearShown();
        b.mViewFilesClick();
        QCOMPARE(ui_.Shown(), 1);
        // Nothing selected: nothing shown.
        b.mNoneClick();
        ui_.ClearShown();
        b.mViewFilesClick();
        QCOMPARE(ui_.Shown(), 0);
    }

    void singleImageShowFromTheThumbnail()
    {
        MakePhotos(2);
        // With 1 a double-click opens the single-image show in place of an editor window; it is
        // written before Open, so the browser starts with it.
        WriteSetting("DoubleClick", "1", "Browser");
        TBrowser& b = Open();
        b.SpeedButton2Click();
        QSize shown;
        ui_.Drive([&](QDialog& d) {
            shown = static_cast<TNewFullScr&>(d).Shown().size();
            return int(QDialog::Accepted);
        });
        b.CellDoubleClick(0);
        QCOMPARE(ui_.ShownNames(), QStringList({"NewFullScr"}));
        QCOMPARE(shown, QSize(300, 200)); // smaller than the screen: its own size
        // No image window was opened, and the browser does not hide.
        QCOMPARE(ui_.Main().Children().size(), 0);
        QVERIFY(b.isVisible());
    }

    void copyAndMoveTakeTheThumbnails()
    {
        MakePhotos(4);
        const fs::path target = root_ / "target";
        fs::create_directories(target);
        TBrowser& b = Open();
        b.SpeedButton2Click();
        b.mCopyFilesClick();
        // The selection is checked before the folder is asked for, so the empty case ends with the
        // message.
        QCOMPARE(ui_.Messages(), QStringList({"画像が選択されていません|Kumirona"}));
        b.View().CellPressed(0, Qt::LeftButton, {});
        b.View().CellPressed(2, Qt::LeftButton, {});
        // Cancelled: nothing happens.
        folderAnswer_.clear();
        b.mCopyFilesClick();
        QCOMPARE(folderTitles_.last(),
                 QStringLiteral("画像のコピー先フォルダーを選択（サムネイルも同時にコピーします）"));
        QCOMPARE(FileCount(target), 0);
        folderAnswer_ = QString::fromStdString(target.string());
        b.mCopyFilesClick();
        QVERIFY(Exists(target / "IMG_0000.JPG") && Exists(target / "IMG_0000.sam"));
        QVERIFY(Exists(target / "IMG_0002.JPG") && Exists(target / "IMG_0002.sam"));
        // Two photos with their two thumbnails.
        QCOMPARE(FileCount(target), 4);
        QCOMPARE(b.Lists().size(), std::size_t(4)); // not relisted: the selection stays
        QCOMPARE(Flags(b), QStringLiteral("1010"));
        // A name taken in the target is never replaced; the user hears which images stayed.
        ui_.ClearMessages();
        // Room is made for one of the two photos while the other name stays taken, so one command
        // meets both cases.
        fs::remove(target / "IMG_0002.JPG");
        fs::remove(target / "IMG_0002.sam");
        // The stream is a temporary and closes at the end of the statement, so the four bytes are
        // on the disk before the move starts.
        std::ofstream(target / "IMG_0000.JPG") << "mine";
        b.mMoveFilesClick();
        QCOMPARE(fs::file_size(target / "IMG_0000.JPG"), std::uintmax_t(4));
        QVERIFY(Exists(photos_ / "IMG_0000.JPG"));
        QVERIFY(!Exists(photos_ / "IMG_0002.JPG") && Exists(target / "IMG_0002.JPG"));
        QVERIFY(!Exists(photos_ / "IMG_0002.sam"));
        QCOMPARE(ui_.Messages().size(), 1);
        QVERIFY(ui_.Messages().front().contains(QStringLiteral("IMG_0000.JPG")));
        // IMG_0000.JPG is still listed because its move was refused; IMG_0002.JPG is gone.
        QCOMPARE(Names(b.Lists()), QStringList({"IMG_0000.JPG", "IMG_0001.JPG", "IMG_0003.JPG"})); // relisted
        // The popup item alone, with its own title; not relisted.
        b.View().popupIndex = 1;
        b.pmMoveClick();
        QCOMPARE(folderTitles_.last(), QStringLiteral("移動先フォルダーの選択（サムネイルも同時に移動します）"));
        QVERIFY(Exists(target / "IMG_0001.JPG") && Exists(target / "IMG_0001.sam"));
        // The photo has left the folder, but this command leaves the lists as they were, so three
        // entries remain.
        QCOMPARE(b.Lists().size(), std::size_t(3));
    }

    void deleteAsksAndRelists()
    {
        MakePhotos(3);
        RecordingTrash trash;
        TBrowser& b = Open();
        b.SetTrashCan(&trash);
        // 1 deletes outright, 0 goes through the trash; the wording of the question differs to
        // match.
        WriteSetting("DeleteMethod", "1", "Browser");
        b.FormShow();
        b.SpeedButton2Click();
        b.mAllClick();
        // Cancel deletes nothing but still relists.
        ui_.AnswerMessagesWith(QMessageBox::Cancel);
        b.mDeleteFilesClick();
        QCOMPARE(ui_.Messages(),
                 QStringList({"3個の画像を削除します\n\nIMG_0000.JPG\nIMG_0001.JPG\nIMG_0002.JPG|Kumirona"}));
        // Three photos and three thumbnails are all still there.
        QCOMPARE(FileCount(photos_), 6);
        // Relisting starts with an empty selection, so the photo to be deleted has to be pressed
        // again.
        QCOMPARE(Flags(b), QStringLiteral("000"));
        b.View().CellPressed(0, Qt::LeftButton, {});
        ui_.AnswerMessagesWith(QMessageBox::Ok);
        b.mDeleteFilesClick();
        QVERIFY(!Exists(photos_ / "IMG_0000.JPG") && !Exists(photos_ / "IMG_0000.sam"));
        // The trash was not involved, although one was set.
        QVERIFY(trash.trashed.empty());
        QCOMPARE(b.Lists().size(), std::size_t(2));
        // DeleteMethod 0: our own question says where they go, then the trash takes image and thumbnail.
        WriteSetting("DeleteMethod", "0", "Browser");
        b.FormShow();
        ui_.ClearMessages();
        b.View().popupIndex = 0;
        b.pmDeleteClick();
        QCOMPARE(ui_.Messages(), QStringList({"この画像をごみ箱へ移動します|Kumirona"}));
        // The image goes first and its thumbnail after it. The popup works on item 0, which is
        // IMG_0001.JPG since the first photo is gone.
        QCOMPARE(trash.trashed, std::vector<std::string>({"IMG_0001.JPG", "IMG_0001.sam"}));
        QCOMPARE(Names(b.Lists()), QStringList({"IMG_0002.JPG"}));
        b.SetTrashCan(nullptr);
    }

    void deleteNamesTheFilesAndReportsWhatStays()
    {
        // Three more than the question names, so the line for the rest has something to count.
        MakePhotos(23);
        RecordingTrash trash;
        trash.refused = "IMG_0001.JPG";
        TBrowser& b = Open();
        b.SetTrashCan(&trash);
        WriteSetting("DeleteMethod", "0", "Browser");
        b.FormShow();
        b.SpeedButton2Click();
        b.mAllClick();
        ui_.AnswerMessagesWith(QMessageBox::Ok);
        b.mDeleteFilesClick();
        QCOMPARE(ui_.Messages().size(), 2);
        // Twenty names, then how many more.
        const QStringList lines = ui_.Messages().front().split(QLatin1Char('\n'));
        // One heading, one empty line, twenty names and the line for the rest make 23; that it
        // equals the number of photos is chance.
        QCOMPARE(lines.size(), 23);
        QCOMPARE(lines.front(), QStringLiteral("23個の画像をごみ箱へ移動します"));
        QCOMPARE(lines[2], QStringLiteral("IMG_0000.JPG"));
        QCOMPARE(lines[21], QStringLiteral("IMG_0019.JPG"));
        QCOMPARE(lines[22], QStringLiteral("ほか 3 件|Kumirona"));
        // The photo the trash refused stays, with its thumbnail, and is named with the reason.
        QCOMPARE(
            ui_.Messages().last(),
            QStringLiteral("次のファイルはごみ箱へ移動できませんでした：\nIMG_0001.JPG：refused by the test|Kumirona"));
        QVERIFY(Exists(photos_ / "IMG_0001.JPG") && Exists(photos_ / "IMG_0001.sam"));
        // 22 photos and their 22 thumbnails. The thumbnail of the refused photo is not even
        // offered to the trash, or its name would make 45.
        QCOMPARE(trash.trashed.size(), std::size_t(44));
        QCOMPARE(Names(b.Lists()), QStringList({"IMG_0001.JPG"}));

        // The browser's own trash is the desktop's (here in a temporary data folder).
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root_ / "data").string()));
        // A null pointer returns the browser to its own trash.
        b.SetTrashCan(nullptr);
        b.mAllClick();
        ui_.ClearMessages();
        b.mDeleteFilesClick();
        QCOMPARE(ui_.Messages().size(), 1);
        QVERIFY(!Exists(photos_ / "IMG_0001.JPG"));
        // The desktop's trash keeps the file under files and a description of where it came from
        // under info.
        QVERIFY(Exists(root_ / "data" / "Trash" / "files" / "IMG_0001.JPG"));
        QVERIFY(Exists(root_ / "data" / "Trash" / "info" / "IMG_0001.JPG.trashinfo"));
        // A variable that was not set is null and differs from one that is empty, so it is removed
        // and not set to an empty text.
        if (oldData.isNull()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", oldData);
    }

    void usualSelectionIsAnOption()
    {
        MakePhotos(10);
        TBrowser& b = Open();
        SizeArea(b, 680, 400);
        // 1 chooses the selection rule that file managers use; 0 is the toggling one.
        WriteSetting("ClickSelect", "1", "Browser");
        b.FormShow();
        b.SpeedButton2Click();
        CImageView& v = b.View();
        // A click selects one photo alone; Ctrl-click toggles; Shift-click selects the range from
        // the last click; Ctrl+Shift adds a range.
        QTest::mouseClick(v.CellPicture(2), Qt::LeftButton);
        QTest::mouseClick(v.CellPicture(4), Qt::LeftButton);
        QCOMPARE(Flags(b), QStringLiteral("0000100000"));
        QVERIFY(!v.CellSelectedColour(2) && v.CellSelectedColour(4));
        // A click on the photo that is already the only selected one keeps it; under the toggling
        // rule it would be cleared.
        QTest::mouseClick(v.CellPicture(4), Qt::LeftButton);
        QCOMPARE(Flags(b), QStringLiteral("0000100000"));
        QTest::mouseClick(v.CellPicture(6), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(Flags(b), QStringLiteral("0000101000"));
        // Removes 4 from the selection and still makes it the last click, which the next
        // Shift-click starts from.
        QTest::mouseClick(v.CellPicture(4), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(Flags(b), QStringLiteral("0000001000"));
        QTest::mouseClick(v.CellPicture(8), Qt::LeftButton, Qt::ShiftModifier); // from 4, the last click
        QCOMPARE(Flags(b), QStringLiteral("0000111110"));
        QTest::mouseClick(v.CellPicture(5), Qt::LeftButton, Qt::ShiftModifier); // the anchor stays at 4
        // A Shift-click replaces the range before it, so 6, 7 and 8 are cleared again.
        QCOMPARE(Flags(b), QStringLiteral("0000110000"));
        QTest::mouseClick(v.CellPicture(0), Qt::LeftButton);
        QTest::mouseClick(v.CellPicture(2), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
        // Ctrl+Shift selects from the last click, 0, to 2 and keeps what was selected.
        QCOMPARE(Flags(b), QStringLiteral("1110000000"));
        QCOMPARE(b.StaticText3->text(), QStringLiteral("3"));

        // Chosen in the options window; the toggling rule is its default.
        WriteSetting("ClickSelect", "", "Browser");
        ui_.Drive([](QDialog& d) {
            auto& f = static_cast<TfBrowserOption&>(d);
            // -1 leaves the window without confirming it, so a wrong default shows up as a setting
            // that was not written.
            if (f.rgClickSelect->ItemIndex() != 0) return -1;
            f.rgClickSelect->SetItemIndex(1);
            QTest::keyClick(&f, Qt::Key_Return);
            return f.result();
        });
        b.mBrowserOptionClick();
        QCOMPARE(PeekSetting("ClickSelect", "Browser"), std::string("1"));
        // The choice has to reach the settings in memory as well as the store, since the browser
        // works with the former.
        QCOMPARE(BrowserOptions().ClickSelect, 1);
        // The settings in memory are shared by the whole program, so the toggling rule is put back
        // for the tests that follow.
        WriteSetting("ClickSelect", "0", "Browser");
        b.FormShow();
    }

    void renameKeepsTheExtensionAndTheThumbnail()
    {
        MakePhotos(3);
        TBrowser& b = Open();
        b.SpeedButton2Click();
        b.mAllClick();
        // holiday.png gives holiday.JPG and holiday.sam; a taken name and a name with "/" fail
        // silently and leave the files; the third is cancelled.
        std::ofstream(photos_ / "taken.JPG") << "x";
        // Two answers for three selected photos: the third question finds the list empty and
        // counts as cancelled.
        textAnswers_ = {QStringLiteral("holiday.png"), QStringLiteral("taken")};
        b.mRenameClick();
        QCOMPARE(texts_.front(), QStringLiteral("ファイル名変更|変更後のファイル名|IMG_0000.JPG"));
        // Three questions were asked, so the failed second rename did not end the series.
        QCOMPARE(texts_.size(), 3);
        QVERIFY(Exists(photos_ / "holiday.JPG") && Exists(photos_ / "holiday.sam"));
        QVERIFY(!Exists(photos_ / "IMG_0000.JPG") && !Exists(photos_ / "IMG_0000.sam"));
        QVERIFY(Exists(photos_ / "IMG_0001.JPG") && Exists(photos_ / "IMG_0001.sam"));
        QCOMPARE(fs::file_size(photos_ / "taken.JPG"), std::uintmax_t(1));
        QCOMPARE(Names(b.Lists()),
                 QStringList({"holiday.JPG", "IMG_0001.JPG", "IMG_0002.JPG"})); // taken.JPG is no picture
        b.mAllClick();
        // A path that leads out of the folder, an empty name and the parent folder: none of them
        // may move a photo.
        textAnswers_ = {QStringLiteral("../escape"), QString(), QStringLiteral("..")};
        b.mRenameClick();
        QVERIFY(!Exists(root_ / "escape.JPG"));
        // Three photos, their three thumbnails and taken.JPG.
        QCOMPARE(FileCount(photos_), 7);
    }

    // Every item of the batch menu opens the batch window with its own mode and the selection in
    // display order; nothing selected opens none.
    void quickRetouchItemsOpenTheBatchWindow()
    {
        MakePhotos(4);
        TBrowser& b = Open();
        SizeArea(b, 680, 400);
        b.SpeedButton2Click();
        b.Action(QStringLiteral("B4"))->trigger();
        QCOMPARE(ui_.Messages(), QStringList({"画像が選択されていません|Kumirona"}));
        QCOMPARE(ui_.Shown(), 0);

        // Pressed in reverse order, so the expected lists show that display order counts and not
        // the order of the clicks.
        b.View().CellPressed(3, Qt::LeftButton, {});
        b.View().CellPressed(1, Qt::LeftButton, {});
        const QString folder = QString::fromStdString(photos_.string());
        const QStringList selected = {folder + "/IMG_0001.JPG", folder + "/IMG_0003.JPG"};
        QCOMPARE(b.SelectedThumbnails(), QStringList({folder + "/IMG_0001.sam", folder + "/IMG_0003.sam"}));
        int mode = -1;
        QStringList files;
        QString target;
        // The handler copies what the form was given, since the form is no longer at hand when the
        // checks run.
        ui_.Drive([&](QDialog& d) {
            auto& form = static_cast<TBatchJobForm&>(d);
            mode = form.Mode();
            files = form.Files();
            target = form.TargetFolder();
            return int(QDialog::Rejected);
        });
        for (const QuickRetouchCommand& c : QuickRetouchCommands()) {
            QAction* a = b.Action(QString::fromUtf8(c.name));
            QVERIFY(a);
            QCOMPARE(a->text(), QString::fromUtf8(c.caption));
            // Reset before each command, so the value of the one before cannot pass for this
            // one's.
            mode = -1;
            a->trigger();
            QCOMPARE(mode, c.mode);
            QCOMPARE(files, selected);
            QCOMPARE(target, folder + QStringLiteral("/レタッチ後"));
        }
        // Ten commands opened ten windows; the attempt without a selection opened none.
        QCOMPARE(ui_.Shown(), 10);
        QVERIFY(!Exists(photos_ / "レタッチ後"));   // cancelled every time
        QCOMPARE(Flags(b), QStringLiteral("0101")); // the lists are kept

        // Run: the results go into the new subfolder and the file list still shows the folder.
        ui_.AnswerMessagesWith(QMessageBox::Ok);
        ui_.Drive([](QDialog& d) {
            static_cast<TBatchJobForm&>(d).OKButtonClick();
            return d.result();
        });
        b.Action(QStringLiteral("B4"))->trigger();
        // The results keep the full name of the photo, upper-case extension included.
        QVERIFY(Exists(photos_ / "レタッチ後" / "IMG_0001.JPG") && Exists(photos_ / "レタッチ後" / "IMG_0003.JPG"));
        QCOMPARE(FileCount(photos_ / "レタッチ後"), 2);
        // The results lie in a subfolder, so the file list still has the four photos.
        QCOMPARE(b.FileListBox1->count(), 4);
        QCOMPARE(Flags(b), QStringLiteral("0101"));
    }

    // The selected JPEGs turned upright by their EXIF orientation, in place; one that cannot be
    // turned without loss is named and kept.
    void uprightTheSelection()
    {
        // 64 x 48 consists of whole JPEG blocks, which can be moved without decoding. 61 x 45
        // further down does not, and its incomplete edge blocks prevent a lossless turn.
        const ImageBlock picture = MakeDib24(64, 48, Rgb{200, 100, 50});
        PhotoMetadata meta;
        meta.exif = MakeExifWithDateTaken("2024:05:01 10:00:00");
        // In EXIF, 6 says that the stored picture has to be turned by a quarter to stand upright.
        meta.orientation = 6;
        QVERIFY(SavePictureWithMetadata(photos_ / "a.jpg", picture, meta, PictureFileFormat::Jpeg, 90,
                                        MetadataPolicy::Keep, "", ""));
        QVERIFY(SavePictureWithMetadata(photos_ / "b.jpg", MakeDib24(61, 45, Rgb{1, 2, 3}), meta,
                                        PictureFileFormat::Jpeg, 90, MetadataPolicy::Keep, "", ""));
        // Kept to compare byte for byte, since a file saved anew could look the same and still
        // have lost quality.
        const std::string keptBytes = ReadBytes(photos_ / "b.jpg");
        TBrowser& b = Open();
        SizeArea(b, 680, 400);
        b.SpeedButton2Click();
        b.View().CellPressed(0, Qt::LeftButton, {});
        b.View().CellPressed(1, Qt::LeftButton, {});
        b.Action(QStringLiteral("mUpright"))->trigger();
        QCOMPARE(ui_.Messages(),
                 QStringList({"次の画像は無劣化で回転情報を適用できなかったため、そのままです：\nb.jpg|Kumirona"}));
        ImgKitFileInfo info;
        QVERIFY(ImgKitFileType(photos_ / "a.jpg", info));
        // 64 x 48 turned by a quarter is 48 wide.
        QCOMPARE(info.width, 48);
        // The orientation has to go back to 1, or a viewer would turn the upright picture again.
        QCOMPARE(ExifOrientation(ReadPhotoMetadata(photos_ / "a.jpg").exif), 1);
        QCOMPARE(ReadBytes(photos_ / "b.jpg"), keptBytes);
    }

    // Serial renaming of the selection takes the thumbnails along and relists the folder.
    void serialRenameFromTheMenu()
    {
        MakePhotos(3);
        TBrowser& b = Open();
        SizeArea(b, 680, 400);
        b.SpeedButton2Click();
        QAction* r2 = b.Action(QStringLiteral("R2"));
        QCOMPARE(r2->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
        r2->trigger();
        // The question about the selection comes before the rule window, which is not opened here.
        QCOMPARE(ui_.Messages(), QStringList({"画像が選択されていません|Kumirona"}));
        QCOMPARE(ui_.Shown(), 0);

        b.View().CellPressed(0, Qt::LeftButton, {});
        b.View().CellPressed(2, Qt::LeftButton, {});
        ui_.Drive([](QDialog&) { return int(QDialog::Rejected); });
        r2->trigger();
        QCOMPARE(ui_.ShownNames(), QStringList({"RenameRule"}));
        QCOMPARE(Names(b.Lists()), QStringList({"IMG_0000.JPG", "IMG_0001.JPG", "IMG_0002.JPG"}));
        // A rebuild would have cleared the selection, so the flags tell that the lists were left
        // alone.
        QCOMPARE(Flags(b), QStringLiteral("101")); // cancelled: no rebuild

        ui_.Drive([](QDialog& d) {
            auto& rule = static_cast<TRenameRule&>(d);
            rule.Edit->setText(QStringLiteral("trip"));
            rule.RadioGroup->SetItemIndex(1);
            // Starting at 9 makes the two photos cross into two digits. They become trip09 and
            // trip10, so the first is padded with a zero and the names sort in order.
            rule.Edit1->setText(QStringLiteral("9"));
            rule.Button1Click();
            return d.result();
        });
        r2->trigger();
        for (const char* name :
             {"trip09.JPG", "trip09.sam", "trip10.JPG", "trip10.sam", "IMG_0001.JPG", "IMG_0001.sam"})
            QVERIFY2(Exists(photos_ / name), name);
        QVERIFY(!Exists(photos_ / "IMG_0000.JPG") && !Exists(photos_ / "IMG_0002.sam"));
        // The folder is listed anew, so the renamed photos stand at their new places in the order.
        QCOMPARE(Names(b.Lists()), QStringList({"IMG_0001.JPG", "trip09.JPG", "trip10.JPG"}));
        QCOMPARE(FileCount(photos_), 6);
    }

    // The catalogue command builds the thumbnails first when it copies them, and offers the
    // browser's folder; with new thumbnails it leaves the lists as they were.
    void albumCommandRunsTheBuildFirst()
    {
        MakePhotos(2);
        TBrowser& b = Open();
        const QString folder = QString::fromStdString(photos_.string());
        // 99 cannot come from this folder, so it shows if the window was not opened.
        std::size_t listedAtShow = 99;
        QString source;
        ui_.Drive([&](QDialog& d) {
            listedAtShow = b.Lists().size();
            source = static_cast<TAlbumForm&>(d).StaticText1->text();
            return int(QDialog::Rejected);
        });
        // Open has chosen the folder, but the look waits for the event loop, so nothing is listed
        // yet. What the window finds is therefore the work of the command.
        QCOMPARE(b.Lists().size(), std::size_t(0));
        b.ToolButton(QStringLiteral("SpeedButton13"))->click();
        QCOMPARE(ui_.ShownNames(), QStringList({"AlbumForm"}));
        QCOMPARE(listedAtShow, std::size_t(2));
        QCOMPARE(source, folder);
        QVERIFY(Exists(photos_ / "IMG_0000.sam"));

        // Writes the first two photos again and adds a third that the lists do not know.
        MakePhotos(3);
        // With 1 the catalogue makes thumbnails of its own, so no build is needed first: the list
        // stays at two and the third photo gets no .sam file.
        BrowserOptions().RemakeSN = 1;
        b.Action(QStringLiteral("mMakeAlbum"))->trigger();
        QCOMPARE(ui_.Shown(), 2);
        QCOMPARE(listedAtShow, std::size_t(2));
        QVERIFY(!Exists(photos_ / "IMG_0002.sam"));
        // Changed directly in memory and not through the store, so the defaults are put back here
        // by hand.
        BrowserOptions() = BrowserSettings{};
    }

    void newFolderAndFolderThumbnails()
    {
        MakePhotos(2);
        TBrowser& b = Open();
        textAnswers_ = {QStringLiteral("新しいフォルダ")};
        b.mMakeFolderClick();
        // The last part is the text offered in the field, which is empty for a new folder.
        QCOMPARE(texts_.front(), QStringLiteral("新規フォルダーの作成|フォルダー名|"));
        QVERIFY(fs::is_directory(photos_ / "新しいフォルダ"));
        // A name that leads out of the current folder is not accepted, so the folder beside it is
        // not made.
        textAnswers_ = {QStringLiteral("../outside")};
        b.mMakeFolderClick();
        QVERIFY(!Exists(root_ / "outside"));

        WriteSetting("DeleteMethod", "1", "Browser");
        b.FormShow();
        ui_.AnswerMessagesWith(QMessageBox::Ok);
        b.mDeleteFolderClick(&b);
        // Showing a folder stores nothing in it, so without a build there is nothing to delete and
        // the count is 0.
        QCOMPARE(ui_.Messages(), QStringList({"0個のサムネイルを削除します|Kumirona"}));
        b.SpeedButton2Click();
        std::ofstream(photos_ / "reads.sam") << "@read1\nACGT\n"; // a user's file of that extension
        ui_.ClearMessages();
        b.mDeleteFolderClick(&b);
        // Three files end in .sam but two are counted: the extension alone does not make a file a
        // thumbnail.
        QCOMPARE(ui_.Messages(), QStringList({"2個のサムネイルを削除します|Kumirona"}));
        QVERIFY(!Exists(photos_ / "IMG_0000.sam") && Exists(photos_ / "reads.sam"));
        QVERIFY(Exists(photos_ / "IMG_0000.JPG"));
    }

    void extraExtensionsAreListed()
    {
        MakePhotos(1);
        ImageBlock png = MakeRamp(40, 30);
        QVERIFY(ImgKitPngFileSave((photos_ / "extra.png").string(), png, "", ""));
        TBrowser& b = Open();
        b.SpeedButton2Click();
        // Without the setting a PNG is not listed, although it can be read.
        QCOMPARE(b.Lists().size(), std::size_t(1));
        // The blanks around the comma belong to the test; they must not become part of an
        // extension.
        WriteSetting("EnableFile", "gif , png", "Browser");
        b.FormShow();
        b.SpeedButton2Click();
        QCOMPARE(Names(b.Lists()), QStringList({"extra.png", "IMG_0000.JPG"}));
        QCOMPARE(b.FileListBox1->count(), 2);
    }

    void optionsWindow()
    {
        // Showing the browser the first time writes all eight defaults.
        TBrowser& b = Open();
        QCOMPARE(PeekSetting("SlideShowHQ", "Browser"), std::string("0"));
        QCOMPARE(PeekSetting("ThumbSave", "Browser"), std::string("0")); // set by the test
        QCOMPARE(PeekSetting("EnableFile", "Browser"), std::string(""));
        // 7 is beyond the choices, and the window opens on item 2, the last valid value.
        WriteSetting("AutoClose", "7", "Browser"); // out of range: clamped
        WriteSetting("EnableFile", "png", "Browser");
        ui_.Drive([](QDialog& d) {
            auto& f = static_cast<TfBrowserOption&>(d);
            // Checks that the window starts from the stored settings. -1 leaves it unconfirmed, so
            // the comparisons of the store below fail.
            if (f.PageControl1->currentIndex() != 0 || f.RadioGroup3->ItemIndex() != 2 ||
                f.EnableFile->text() != QStringLiteral("png") || f.RadioGroup6->ItemIndex() != 0)
                return -1;
            f.RadioGroup1->SetItemIndex(1);
            f.RadioGroup6->SetItemIndex(1);
            f.EnableFile->setText(QStringLiteral("gif,png"));
            QTest::keyClick(&f, Qt::Key_Return);
            return f.result();
        });
        b.mBrowserOptionClick();
        QCOMPARE(ui_.ShownNames(), QStringList({"fBrowserOption"}));
        QCOMPARE(PeekSetting("DeleteMethod", "Browser"), std::string("1"));
        QCOMPARE(PeekSetting("ThumbSave", "Browser"), std::string("1"));
        QCOMPARE(PeekSetting("EnableFile", "Browser"), std::string("gif,png"));
        QCOMPARE(BrowserOptions().DeleteMethod, 1);
        // The clamped value is what the browser goes on with, not the 7 that was stored.
        QCOMPARE(BrowserOptions().AutoClose, 2);
        // Cancel (Escape) writes nothing.
        ui_.Drive([](QDialog& d) {
            auto& f = static_cast<TfBrowserOption&>(d);
            // Changes a control before the escape, so there is something that could have been
            // written by mistake.
            f.RadioGroup1->SetItemIndex(0);
            QTest::keyClick(&f, Qt::Key_Escape);
            return f.result();
        });
        b.mBrowserOptionClick();
        QCOMPARE(PeekSetting("DeleteMethod", "Browser"), std::string("1"));
    }

    void sharedThumbnailsAreAnOption()
    {
        // On by default: the desktop's thumbnail folder (in the test's cache folder) gets ours.
        MakePhotos(2);
        // The folder lies below the test's cache, so the desktop's real thumbnails are not
        // touched.
        const fs::path normal = root_ / "cache/thumbnails/normal";
        TBrowser& b = Open();
        b.SpeedButton2Click();
        // The build makes a shared copy for each of the two photos, in addition to the .sam files.
        QCOMPARE(FileCount(normal), 2);
        ui_.Drive([](QDialog& d) {
            auto& f = static_cast<TfBrowserOption&>(d);
            if (!f.SharedThumbnails->isChecked()) return -1;
            f.SharedThumbnails->setChecked(false);
            QTest::keyClick(&f, Qt::Key_Return);
            return f.result();
        });
        b.mBrowserOptionClick();
        QCOMPARE(PeekSetting("SharedThumbnails", "Browser"), std::string("0"));
        WriteJpegPicture(photos_ / "new.jpg", 300, 200);
        b.SpeedButton2Click();
        QCOMPARE(b.Lists().size(), std::size_t(3));
        // The new photo is listed but brings no third shared thumbnail; the two that exist are not
        // removed.
        QCOMPARE(FileCount(normal), 2);
    }

    void browseCommandAndRememberedFolder()
    {
        MakePhotos(1);
        QAction* browse = ui_.Main().Action(QStringLiteral("mBrowse"));
        QVERIFY(browse);
        // The browser is made on first use, so there is none before the command has run.
        QVERIFY(!ExistingBrowser(ui_.Main()));
        browse->trigger();
        TBrowser* b = ExistingBrowser(ui_.Main());
        QVERIFY(b && b->isVisible());
        QCOMPARE(b->windowTitle(), QStringLiteral("IMAGE BROWSER"));
        QVERIFY(b->SetCurrentFolder(QString::fromStdString(photos_.string())));
        // The command works as a switch: it hides a visible browser and shows a hidden one, and
        // the window object stays the same.
        browse->trigger();
        QVERIFY(!b->isVisible());
        browse->trigger();
        QVERIFY(b->isVisible());
        // The main window is closed while the browser is visible, so that the state saved includes
        // the open browser and its folder.
        ui_.Main().close();
        ui_.RestartMain();
        QCOMPARE(PeekSetting("ImageBrowser"), std::string("1"));
        // The folder is the last part of the remembered text, after a comma.
        QVERIFY(Memory("ImageBrowser").endsWith(QString::fromStdString("," + photos_.string())));
        QCOMPARE(BrowserWindow(ui_.Main()).CurrentFolder(), QString::fromStdString(photos_.string()));
        // A remembered folder that is gone falls back to the home folder.
        ui_.RestartMain();
        // Written after the restart, so the closing window cannot overwrite it, and before
        // BrowserWindow makes the browser that reads it.
        SetMemory("ImageBrowser", "/,/no/such/folder");
        QCOMPARE(BrowserWindow(ui_.Main()).CurrentFolder(), QDir::homePath());
    }

private:
    // Writes n photos numbered from 0. A second call with a larger n rewrites the earlier ones and
    // adds the rest, which the tests use to let a folder grow.
    void MakePhotos(int n)
    {
        for (int i = 0; i < n; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%04d.JPG", i);
            WriteJpegPicture(photos_ / name, 300, 200);
        }
    }
    // Returns without waiting: choosing the folder just arranges for a look, which starts when
    // events are handled. A SpeedButton2Click made right after it does the listing itself.
    TBrowser& Open()
    {
        TBrowser& b = BrowserWindow(ui_.Main());
        b.show();
        b.SetCurrentFolder(QString::fromStdString(photos_.string()));
        return b;
    }
    // Sizes the window so that the thumbnail area gets width x height.
    void SizeArea(TBrowser& b, int width, int height)
    {
        // The window is corrected by the difference between the wanted and the present area. One
        // round may not be enough, because a resize can change the layout around the area; once
        // the size is right, further rounds change nothing.
        for (int i = 0; i < 3; ++i) {
            const QSize now = b.ScrollBox1->size();
            b.resize(b.width() + width - now.width(), b.height() + height - now.height());
            QCoreApplication::processEvents();
        }
        // A mismatch leaves this helper and not the calling test, which goes on but is counted as
        // failed.
        QCOMPARE(b.ScrollBox1->size(), QSize(width, height));
    }
    // Joins the flags in display order into one text, so "0101" means that the second and fourth
    // photos are selected.
    static QString Flags(const TBrowser& b)
    {
        QString s;
        for (const std::string& f : b.Lists().flags) s += QString::fromStdString(f);
        return s;
    }

    UiFixture ui_;
    fs::path root_, photos_;
    // What the next folder question returns; an empty string means cancelled.
    QString folderAnswer_;
    // Titles of the folder questions, kept from test to test, which is why the checks look at the
    // last one.
    QStringList folderTitles_;
    // One entry for each text question, made of caption, prompt and the text offered, joined by
    // bars.
    QStringList texts_;
    // Answers used up from the front, one for each question.
    QStringList textAnswers_;
};

// The macro supplies main with a QApplication, which the widgets need before the first of them is
// made.
QTEST_MAIN(TBrowserTest)
#include "TBrowser_test.moc"
