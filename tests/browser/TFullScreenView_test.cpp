// The full-screen view: the editor's display fitted to the screen, and cut mode with its palette,
// selections, zoom buttons, read-outs and the cut itself onto the clipboard.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/PictureView.h"
#include "app/clipboard_transfer.h"
#include "browser/TFullScreenView.h"
#include "browser/TNewFullScr.h"
#include "tests/support/dng_builder.h"
#include "tests/support/ui_fixture.h"

namespace {

// Each pixel tells its own place: red and green hold x and y modulo 256, and blue packs the two
// quotients, x / 256 times 16 plus y / 256. At (300, 20) that is 44, 20, 16. Pixels stay distinct
// while both sides are at most 4096, so a cut shifted by a single pixel shows up in a comparison.
ImageBlock Numbered(int width, int height)
{
    return MakeDib24(width, height, [](int x, int y) { return Rgb{x % 256, y % 256, (x / 256) * 16 + y / 256}; });
}

// Joins the six read-outs in label order: the corner where the selection began, the opposite
// corner, then width and height. Both corners are inclusive, and with no selection the empty
// labels leave just the five commas.
QString Readouts(TFullScreenView& view)
{
    QStringList texts;
    for (QLabel* l :
         {view.StaticText1, view.StaticText2, view.StaticText3, view.StaticText4, view.StaticText5, view.StaticText6})
        texts << l->text();
    return texts.join(QLatin1Char(','));
}

} // namespace

// Qt Test runs each private slot as a test of its own, with init before it and cleanup after it.
// The one object serves them all, so whatever a test changes in the fixture, screen size or
// clipboard has to be undone between them.
class TFullScreenViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        // All the geometry expected below is worked out for 1024 by 768, whatever display the
        // tests run on.
        SetFullScreenSizeForTesting({1024, 768});
        // Some tests conclude from the clipboard that a cut was made or refused, so nothing may be
        // left there from before.
        QGuiApplication::clipboard()->clear();
    }
    void cleanup()
    {
        SetFullScreenSizeForTesting({});
        f_.Cleanup();
        QGuiApplication::clipboard()->clear();
    }

    void displayFitsAndCentresOnTheScreen()
    {
        f_.Make(MakeDib24(2048, 1000, Rgb{10, 20, 30}));
        QRect placed;
        // Both start as true, the opposite of what is expected, so the checks at the end fail if
        // the callback never ran.
        bool cutMode = true, panel = true;
        // The view is opened by the command itself, so its state is copied out while it is still
        // showing, and the checks wait until the command has returned.
        f_.Drive([&](QDialog& dialog) {
            auto& view = static_cast<TFullScreenView&>(dialog);
            placed = view.Image->geometry();
            cutMode = view.CutMode();
            panel = view.CutPanel->isVisibleTo(&view);
            return int(QDialog::Rejected);
        });
        f_.Main().RunCommand(QStringLiteral("DispStrech"));
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("FullScreenView")});
        // The width decides the scale: 2048 to 1024 halves the picture, so 1000 rows become 500,
        // and (768 - 500) / 2 leaves 134 above it.
        QCOMPARE(placed, QRect(0, 134, 1024, 500));
        QVERIFY(!cutMode);
        QVERIFY(!panel);
    }

    void keyAOfTheImageWindowShowsFullScreen()
    {
        TMDIChild* child = f_.Make(MakeDib24(30, 20, Rgb{1, 2, 3}));
        // The event is handed straight to the handler, so the test depends neither on keyboard
        // focus nor on the child being exposed.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        child->FormKeyDown(&press);
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("FullScreenView")});
    }

    void highQualityDisplayRunsTheWaitMessage()
    {
        Settings().FullScrHighQuality = 1;
        // The same 2048 by 1000 picture as in the fitting test, so the reduced height, and with it
        // the bar's maximum, is 500.
        f_.Make(MakeDib24(2048, 1000, Rgb{10, 20, 30}));
        f_.Drive([&](QDialog&) { return int(QDialog::Rejected); });
        f_.Main().RunCommand(QStringLiteral("DispStrech"));
        QCOMPARE(f_.Bar().maximum(), 500); // the reduction advanced once per fitted row
    }

    void anyKeyOrPressOnThePictureLeavesDisplayMode()
    {
        // Pass 0 leaves by a key and pass 1 by a mouse press. Each needs a new view because the
        // pass before has closed its own.
        for (int way = 0; way < 2; ++way) {
            TFullScreenView view(&f_.Main());
            // ShowImage without PrepareCutMode gives plain display mode, where Q closes the view;
            // in cut mode the same key is ignored.
            view.ShowImage(QImage(20, 10, QImage::Format_RGB32), {20, 10});
            view.show();
            // Waiting until the window is exposed makes sure the view was really up, so that its
            // being hidden afterwards comes from the key or the press.
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            if (way == 0) QTest::keyClick(&view, Qt::Key_Q);
            else QTest::mouseClick(view.Image, Qt::LeftButton, {}, QPoint(3, 3));
            QVERIFY(!view.isVisible());
        }
    }

    void cutModeEnablesTheZoomsThatFit()
    {
        const ImageBlock picture = Numbered(400, 300);
        TFullScreenView view(&f_.Main());
        view.PrepareCutMode(400, 300, picture);
        QVERIFY(view.CutPanel->isVisibleTo(&view));
        // The panel sits in the top right corner with a margin of 2 pixels: its left edge is at
        // 1024 - 111 - 2 = 911.
        QCOMPARE(view.CutPanel->pos(), QPoint(1024 - 111 - 2, 2));
        QCOMPARE(view.CutPanel->size(), QSize(111, 487));
        QVERIFY(view.sb1->isChecked() && view.sb1->isEnabled());
        QVERIFY(!view.sbFit->isEnabled());
        QVERIFY(view.sb2->isEnabled());
        QVERIFY(!view.sb4->isEnabled());
        QVERIFY(!view.sb8->isEnabled());
        QVERIFY(view.sb16->isEnabled());
        QVERIFY(view.SpeedButton2->isChecked());
        // At its natural size the picture is centred: (1024 - 400) / 2 = 312 and (768 - 300) / 2 =
        // 234.
        QCOMPARE(view.Image->geometry(), QRect(312, 234, 400, 300));

        view.SpeedButton1Click(view.SpeedButton1); // whole picture
        // The far corner is the last pixel inside, 399 and 299, while the size counts pixels, 400
        // and 300.
        QCOMPARE(Readouts(view), QStringLiteral("0,0,399,299,400,300"));
        view.sb2->click();
        // Twice the size, 800 by 600, still fits in 1024 by 768, which is why this button was
        // enabled above.
        QCOMPARE(view.Image->size(), QSize(800, 600));
        QVERIFY(view.sb2->isChecked() && !view.sb1->isChecked());
        QVERIFY(view.SpeedButton2->isChecked()); // the zoom clears the selection
        QVERIFY(!view.CutShape->isVisibleTo(&view));
        QCOMPARE(Readouts(view), QStringLiteral(",,,,,"));
    }

    void largePictureStartsReducedWithPresetShapes()
    {
        const ImageBlock picture = Numbered(3000, 2000);
        TFullScreenView view(&f_.Main());
        view.PrepareCutMode(3000, 2000, picture);
        // 1024 / 3000 is the smaller ratio; 2000 rows scaled by it come to 682.67, which is
        // truncated to 682.
        QCOMPARE(view.Image->size(), QSize(1024, 682));
        QVERIFY(view.sbFit->isChecked() && view.sbFit->isEnabled());
        for (QToolButton* b : {view.sb1, view.sb2, view.sb4, view.sb8, view.sb16}) QVERIFY(!b->isEnabled());
        view.SpeedButton3->click();
        QVERIFY(view.SpeedButton3->isChecked() && !view.SpeedButton2->isChecked());
        QCOMPARE(view.CutShape->size(), QSize(218, 163));
        // The preset is centred on the picture, not on the screen: offsets of 403 and, from 519 /
        // 2 in whole numbers, 259.
        QCOMPARE(view.CutShape->pos(), view.Image->pos() + QPoint((1024 - 218) / 2, (682 - 163) / 2));

        // The fields take picture pixels while the shape is measured in screen pixels. The two
        // divisors, 3000 / 1024 and 2000 / 682, differ slightly because the fitted height was
        // truncated.
        view.Edit1->setText(QStringLiteral("300"));
        view.Edit2->setText(QStringLiteral("200"));
        view.Edit1Change();
        QCOMPARE(view.CutShape->size(), QSize(102, 68)); // trunc(300 / 2.9297) x trunc(200 / 2.9326)
        QVERIFY(!view.SpeedButton2->isChecked() && !view.SpeedButton3->isChecked());
        // A zero side leaves nothing to select, so the view goes back to its state without a
        // selection: SpeedButton2 checked and the shape hidden.
        view.Edit2->setText(QStringLiteral("0"));
        view.Edit1Change();
        QVERIFY(view.SpeedButton2->isChecked());
        QVERIFY(!view.CutShape->isVisibleTo(&view));
    }

    void dragUpAndLeftCutsTheSwappedRectangle()
    {
        const ImageBlock picture = Numbered(400, 300);
        TFullScreenView view(&f_.Main());
        view.PrepareCutMode(400, 300, picture);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The picture is shown one to one, so positions in the Image widget are picture pixels as
        // well.
        QTest::mousePress(view.Image, Qt::LeftButton, {}, QPoint(50, 40));
        QTest::mouseMove(view.Image, QPoint(20, 30));
        QTest::mouseRelease(view.Image, Qt::LeftButton, {}, QPoint(20, 30));
        // The shape covers columns 20..49 and rows 30..39; the cut is that and the read-out says so.
        QCOMPARE(Readouts(view), QStringLiteral("49,39,20,30,30,10"));
        view.CutButtonClick();
        QCOMPARE(view.result(), int(QDialog::Accepted));
        QVERIFY(view.CutDone());
        const ImageBlock cut = ImgKitGetFromClipBrd(&f_.Main());
        QVERIFY(cut);
        QCOMPARE(cut.Width(), 30);
        QCOMPARE(cut.Height(), 10);
        // Two opposite corners are enough to fix the cut's place and orientation, since every
        // pixel of the source is different.
        QCOMPARE(PixelAt(cut, 0, 0), PixelAt(picture, 20, 30));
        QCOMPARE(PixelAt(cut, 29, 9), PixelAt(picture, 49, 39));
    }

    void flatRectangleAsksAndStays()
    {
        const ImageBlock picture = Numbered(40, 30);
        TFullScreenView view(&f_.Main());
        view.PrepareCutMode(40, 30, picture);
        view.SetSelection({5, 5, 1, 9}); // one column wide: x0 = x1
        view.CutShape->show();
        view.CutButtonClick();
        // The fixture records a message box as its text and its title with a bar between them.
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("指定された範囲では切取りができません|確認")});
        QVERIFY(!view.CutDone());
        // Emptied so that the count below covers the second refusal alone.
        f_.ClearMessages();
        view.SetSelection({100, 100, 10, 10}); // moved wholly off the picture
        view.CutButtonClick();
        QCOMPARE(f_.Messages().size(), 1);
        QVERIFY(!ImgKitGetFromClipBrd(&f_.Main()));
    }

    void shapeMovesAndRightDragKeepsTheRatio()
    {
        const ImageBlock picture = Numbered(400, 300);
        TFullScreenView view(&f_.Main());
        view.PrepareCutMode(400, 300, picture);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.SetSelection({10, 10, 40, 30});
        // The mouse events that follow go to the shape itself, so it has to be on screen first.
        view.CutShape->show();
        QTest::mousePress(view.CutShape, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(view.CutShape, QPoint(15, 8));
        QTest::mouseRelease(view.CutShape, Qt::LeftButton, {}, QPoint(15, 8));
        // The pointer went from (5, 5) to (15, 8), so the shape moves by 10 and 3 and keeps its
        // size.
        QCOMPARE(view.CurrentSelection(), (Selection{20, 13, 40, 30}));
        QTest::mousePress(view.CutShape, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseMove(view.CutShape, QPoint(15, 5));
        QTest::mouseRelease(view.CutShape, Qt::RightButton, {}, QPoint(15, 5));
        // Dragging right by 10 widens 40 to 50; the height follows the ratio, 50 * 30 / 40 = 37.5,
        // truncated to 37. The top left corner stays.
        QCOMPARE(view.CurrentSelection(), (Selection{20, 13, 50, 37}));
    }

    void escapeCancelsTheCut()
    {
        const ImageBlock picture = Numbered(40, 30);
        TFullScreenView view(&f_.Main());
        view.PrepareCutMode(40, 30, picture);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::keyClick(&view, Qt::Key_Q); // other keys do nothing
        QVERIFY(view.isVisible());
        QTest::keyClick(&view, Qt::Key_Escape);
        QVERIFY(!view.isVisible());
        // A dialog that was never closed also has the result 0, which equals Rejected, so it takes
        // the visibility check above to show that Escape closed it.
        QCOMPARE(view.result(), int(QDialog::Rejected));
    }

    void cutCommandWithAutoPasteOpensTheCutPart()
    {
        Settings().AutoPaste = 1;
        f_.Make(Numbered(60, 50));
        QVERIFY(f_.Main().Action(QStringLiteral("CutItem"))->isEnabled());
        f_.Drive([](QDialog& dialog) {
            auto& view = static_cast<TFullScreenView&>(dialog);
            view.SpeedButton1Click(view.SpeedButton1);
            view.CutButtonClick();
            // CutButtonClick has already accepted the dialog, and passing its result on lets the
            // command see a finished cut.
            return view.result();
        });
        f_.Main().RunCommand(QStringLiteral("CutItem"));
        // The source picture keeps its window, and the pasted cut gets a second one, which becomes
        // active.
        QCOMPARE(f_.Main().Children().size(), 2);
        QCOMPARE(f_.Main().ActiveChild()->Caption(), QStringLiteral("新規画像"));
        QVERIFY(SamePixels(f_.Main().ActiveChild()->picture, Numbered(60, 50)));
    }

    // The full-screen view and the slide show show a raw file's embedded preview when it fills
    // the screen, and develop the raw data when it does not; the size told is the developed one.
    void rawFilesShowTheirPreviewWhenItFillsTheScreen()
    {
        // The raw scene is blue and the embedded preview red, so the colour of the result tells
        // which of the two was loaded.
        TempDir dir;
        DngLayout s;
        s.width = 400;
        s.height = 300;
        s.scene = [](int, int) { return Rgb{40, 40, 200}; };
        s.previewWidth = 200;
        s.previewHeight = 150;
        s.previewColour = {200, 40, 40};
        QVERIFY(WriteDng(dir / "photo.dng", s));
        // 160 by 120 is within the 200 by 150 preview, so the preview is used; the 320 by 240
        // asked for further down exceeds it and forces developing.
        const ShowPicture preview = LoadShowPicture(dir / "photo.dng", QSize(160, 120), true, 0, false);
        QVERIFY(preview.image);
        QCOMPARE(preview.width, 400);
        QCOMPARE(preview.height, 300);
        QCOMPARE(preview.fitted, QSize(160, 120));
        QVERIFY(PixelAt(preview.image, 80, 60).r > 150);
        const ShowPicture developed = LoadShowPicture(dir / "photo.dng", QSize(320, 240), true, 0, false);
        QVERIFY(developed.image);
        QCOMPARE(developed.width, 400);
        // Channels are compared with a margin instead of exact values, as developing need not keep
        // the numbers of the scene.
        QVERIFY(PixelAt(developed.image, 100, 100).b > PixelAt(developed.image, 100, 100).r + 60);
    }

private:
    UiFixture f_;
};

// Supplies a main with a QApplication, which widgets require. The moc output is included below it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TFullScreenViewTest)
#include "TFullScreenView_test.moc"
