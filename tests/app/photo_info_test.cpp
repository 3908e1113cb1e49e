// The photo information panel in the windows: key I and its menu item, following the active
// image window and its saves, docked on the normal screen and a window of its own on the start
// screen; and the browser's panel for the selected photo.

#include <filesystem>

#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTest>

#include "app/PhotoInfoDock.h"
#include "app/photo_info_commands.h"
#include "browser/CImageView.h"
#include "browser/TBrowser.h"
#include "browser/browser_photo_info.h"
#include "browser/thumbnail_store.h"
#include "tests/imagekit/photo_tags_fixture.h"
#include "tests/support/ui_fixture.h"
#include "widgets/PhotoInfoPanel.h"

namespace fs = std::filesystem;

// Every test starts from the same two tagged JPEG files, written anew by init, and reads the panel
// by row id. The two photos differ in camera, quality, place and more, so a value left from the
// other photo shows up as a mismatch. The first three tests follow the main window's dock, the
// last one the browser's.
class PhotoInfoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        ui_.Init();
        // A folder of its own below the fixture's, so the browser test finds exactly two photos in
        // it and can put its thumbnail cache beside them.
        dir_ = fs::path(ui_.Dir().path().toStdString()) / "photos";
        fs::create_directories(dir_);
        WriteTaggedJpeg(dir_ / "canon.jpg", PhotoTags{}, 85);
        // Starts from the default tags that canon.jpg keeps and changes some of them. The
        // longitude stays, while "N" turns the latitude from -33.856700° into 33.856700°; the
        // empty altitude must give an empty row, and the rating "1" one filled star of five.
        PhotoTags nikon;
        nikon.make = "NIKON CORPORATION";
        nikon.model = "NIKON Z 6";
        nikon.lens = "NIKKOR Z 24-70mm f/4 S";
        nikon.latitudeRef = "N";
        nikon.altitude = "";
        nikon.title = "Harbour at dawn";
        nikon.xmpKeywords = {"dawn"};
        nikon.iptcKeywords = {};
        nikon.rating = "1";
        WriteTaggedJpeg(dir_ / "nikon.jpg", nikon, 70);
    }
    void cleanup() { ui_.Cleanup(); }

    void keyIShowsTheActivePictureAndFollowsTheWindows()
    {
        TMainForm& main = ui_.Main();
        QVERIFY(main.OpenImageFile(Q(dir_ / "canon.jpg")));
        TMDIChild* canon = main.ActiveChild();
        QVERIFY(main.OpenImageFile(Q(dir_ / "nikon.jpg")));
        TMDIChild* nikon = main.ActiveChild();
        QVERIFY(canon && nikon && canon != nikon);
        // Opening pictures alone must not create the dock; it exists only after the panel is first
        // asked for.
        QVERIFY(!PhotoInfoDockOf(main));
        // Skipping ends the slot here, so on such a platform none of the checks below are run.
        if (CompositorPlacesWindows()) QSKIP("the compositor decides which window has the keys");
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));

        // The key is sent to the image window's scroll area, where a user's keys go, so it has to
        // reach the main window's command from there.
        QTest::keyClick(nikon->ScrollBox1, Qt::Key_I);
        PhotoInfoDock* dock = PhotoInfoDockOf(main);
        QVERIFY(dock && dock->isVisible());
        QVERIFY(main.Action(QStringLiteral("mPhotoInfo"))->isChecked());
        PhotoInfoPanel& panel = *dock->Panel();
        QCOMPARE(panel.Value("fileName"), QStringLiteral("nikon.jpg"));
        QCOMPARE(panel.Value("folder"), Q(dir_));
        QCOMPARE(panel.Value("format"), QStringLiteral("JPEG"));
        QCOMPARE(panel.Value("quality"), QStringLiteral("70"));
        QCOMPARE(panel.Value("pixelSize"), QStringLiteral("24 × 16"));
        QCOMPARE(panel.Value("camera"), QStringLiteral("NIKON Z 6"));
        QCOMPARE(panel.Value("lens"), QStringLiteral("NIKKOR Z 24-70mm f/4 S"));
        QCOMPARE(panel.Value("gps"), QStringLiteral("33.856700°, 151.215100°"));
        QCOMPARE(panel.Value("altitude"), QString());
        QCOMPARE(panel.Value("title"), QStringLiteral("Harbour at dawn"));
        QCOMPARE(panel.Value("rating"), QStringLiteral("★☆☆☆☆"));

        // Activating the other window is all the test does: the panel must follow by itself,
        // without UpdateMenuItems being called here.
        main.MDIClient->setActiveSubWindow(canon);
        QCOMPARE(panel.Value("fileName"), QStringLiteral("canon.jpg"));
        QCOMPARE(panel.Value("quality"), QStringLiteral("85"));
        QCOMPARE(panel.Value("camera"), QStringLiteral("Canon EOS R5"));
        QCOMPARE(panel.Value("exposureTime"), QStringLiteral("1/250 秒"));
        QCOMPARE(panel.Value("aperture"), QStringLiteral("f/2.8"));
        QCOMPARE(panel.Value("iso"), QStringLiteral("400"));
        QCOMPARE(panel.Value("focalLength"), QStringLiteral("50 mm"));
        QCOMPARE(panel.Value("dateTaken"), QStringLiteral("2024-01-31 10:20:30"));
        QCOMPARE(panel.Value("gps"), QStringLiteral("-33.856700°, 151.215100°"));
        QCOMPARE(panel.Value("altitude"), QStringLiteral("58.5 m"));
        QCOMPARE(panel.Value("keywords"), QStringLiteral("harbour, sydney, night"));

        // A window of its own on the start screen, docked at the right of the normal screen.
        QVERIFY(dock->isFloating());
        main.SetScreen(ScreenLayout::Normal);
        QVERIFY(!dock->isFloating());
        QCOMPARE(main.dockWidgetArea(dock), Qt::RightDockWidgetArea);
        main.SetScreen(ScreenLayout::Guide);
        QVERIFY(dock->isFloating());

        // The last window closed empties it; I hides it again.
        ui_.AnswerMessagesWith(QMessageBox::No);
        nikon->close();
        canon->close();
        // Closing may finish only in later events, so the test waits for the list of windows to
        // empty before it reads the panel.
        QTRY_VERIFY(main.Children().isEmpty());
        QCOMPARE(panel.Value("camera"), QString());
        QCOMPARE(panel.Value("fileName"), QString());
        // The command is a toggle. The dock is still shown after the last picture closes, so this
        // run hides it and the menu item loses its check mark.
        main.RunCommand(QStringLiteral("mPhotoInfo"));
        QVERIFY(dock->isHidden());
        QVERIFY(!main.Action(QStringLiteral("mPhotoInfo"))->isChecked());
    }

    void readsTheFileAgainAfterASaveAndFollowsEdits()
    {
        TMainForm& main = ui_.Main();
        main.SetScreen(ScreenLayout::Normal);
        QVERIFY(main.OpenImageFile(Q(dir_ / "canon.jpg")));
        TMDIChild* child = main.ActiveChild();
        QVERIFY(main.RunCommand(QStringLiteral("mPhotoInfo")));
        PhotoInfoPanel& panel = *PhotoInfoDockOf(main)->Panel();
        QCOMPARE(panel.Value("quality"), QStringLiteral("85"));
        // Kept to compare after the save: the same file written at another quality and with
        // another picture must show a different size.
        const QString size = panel.Value("fileSize");
        QVERIFY(size.contains(QStringLiteral(" バイト")));

        // The picture in the window, not its file, gives the pixel size.
        ui_.SetPicture(child, MakeDib24(40, 30, Rgb{90, 120, 150}));
        // SetPicture changes the window's picture without a command, so the update is asked for
        // here. The pixel size then changes to 40 × 30 while the quality stays 85, because the
        // file on disk is still the old one.
        main.UpdateMenuItems();
        QCOMPARE(panel.Value("pixelSize"), QStringLiteral("40 × 30"));
        QCOMPARE(panel.Value("quality"), QStringLiteral("85"));

        Settings().JpegQuality = 50;
        // The new quality must be in place before SaveOverwrite, whose result is then read back
        // from the file as 50.
        WriteJpegQuality();
        ui_.AnswerMessagesWith(QMessageBox::Ok);
        // No update is called after the save: saving itself must make the panel read the file
        // again.
        QVERIFY(main.SaveOverwrite(child));
        QCOMPARE(panel.Value("quality"), QStringLiteral("50"));
        QVERIFY(panel.Value("fileSize") != size);
        QCOMPARE(panel.Value("camera"), QStringLiteral("Canon EOS R5")); // the tags went with the save
    }

    void newPictureShowsItsPixelsOnly()
    {
        TMainForm& main = ui_.Main();
        QVERIFY(main.RunCommand(QStringLiteral("mPhotoInfo")));
        PhotoInfoPanel& panel = *PhotoInfoDockOf(main)->Panel();
        // With no image window open every row must be empty. The rows of a default PhotoInfo serve
        // only as the list of ids, so a row added there is checked here too.
        for (const PhotoInfoRow& row : PhotoInfoRows(PhotoInfo{})) QCOMPARE(panel.Value(row.id), QString());
        ui_.Make(MakeDib24(8, 6));
        QCOMPARE(panel.Value("fileName"), QStringLiteral("made.bmp"));
        QCOMPARE(panel.Value("pixelSize"), QStringLiteral("8 × 6"));
        QCOMPARE(panel.Value("depth"), QStringLiteral("24 ビット"));
        // The made picture has a name but no file behind it, so what comes from the picture is
        // filled in and what would come from a file stays empty.
        QCOMPARE(panel.Value("fileSize"), QString());
        QCOMPARE(panel.Value("camera"), QString());
    }

    void browserShowsTheSelectedPhoto()
    {
        SetThumbnailCacheFolder(dir_.parent_path() / "cache");
        WriteSetting("ThumbSave", "0", "Browser");
        TBrowser& b = BrowserWindow(ui_.Main());
        b.show();
        QVERIFY(b.SetCurrentFolder(Q(dir_)));
        QTRY_COMPARE_WITH_TIMEOUT(b.Lists().size(), std::size_t(2), 10000);
        // The list can be full while the thumbnails are still being built, so both are waited for
        // before any cell is pressed.
        QTRY_VERIFY_WITH_TIMEOUT(!b.Building(), 10000);
        int canon = -1, nikon = -1;
        for (int i = 0; i < 2; ++i)
            (fs::path(b.Lists().images[std::size_t(i)]).filename() == "canon.jpg" ? canon : nikon) = i;
        QVERIFY(canon >= 0 && nikon >= 0);

        QDockWidget* dock = BrowserPhotoInfo(b);
        QVERIFY(dock && dock->isHidden());
        // Its item sits in the browser's view menu; a click while hidden is shown once it opens.
        QAction* item = dock->toggleViewAction();
        bool inViewMenu = false;
        for (QAction* menu : b.menuBar()->actions())
            if (menu->menu() && menu->menu()->actions().contains(item))
                inViewMenu = menu->text() == QStringLiteral("表示(&V)");
        QVERIFY(inViewMenu);
        b.View().CellPressed(nikon, Qt::LeftButton, {});
        // Taken before the dock opens: the window must grow to make room for it and return to
        // exactly this width once it is hidden.
        const int width = b.width();
        item->trigger();
        QVERIFY(dock->isVisible());
        QVERIFY(b.width() > width); // the thumbnails keep their room
        auto* panel = dock->findChild<PhotoInfoPanel*>();
        QVERIFY(panel);
        QCOMPARE(panel->Value("camera"), QStringLiteral("NIKON Z 6"));
        QCOMPARE(panel->Value("quality"), QStringLiteral("70"));

        // A plain press adds to the selection instead of replacing it, and a second press takes
        // the photo out again. The steps run nikon, then nikon and canon, then nikon, then none,
        // and the panel shows the photo pressed last among those still selected.
        b.View().CellPressed(canon, Qt::LeftButton, {});
        QCOMPARE(panel->Value("camera"), QStringLiteral("Canon EOS R5"));
        QCOMPARE(panel->Value("altitude"), QStringLiteral("58.5 m"));
        // Unselecting it goes back to the photo still selected, and none selected empties it.
        b.View().CellPressed(canon, Qt::LeftButton, {});
        QCOMPARE(panel->Value("fileName"), QStringLiteral("nikon.jpg"));
        b.View().CellPressed(nikon, Qt::LeftButton, {});
        QCOMPARE(panel->Value("fileName"), QString());
        item->trigger();
        QVERIFY(dock->isHidden());
        QCOMPARE(b.width(), width);
        // The cache folder is set for the whole process and lies in the fixture's temporary
        // folder, so it is put back before that folder goes.
        SetThumbnailCacheFolder({});
    }

private:
    // Takes the path's bytes as UTF-8, which is what QString::fromStdString expects.
    static QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

    UiFixture ui_;
    // Set again by each init, because the fixture's folder it lies in belongs to a single test.
    fs::path dir_;
};

QTEST_MAIN(PhotoInfoTest)
#include "photo_info_test.moc"
