// The image window: zoom steps, the preview-area marker, the preview image, keys, undo through
// the window, the 256-colour display path and the picture transfer to QImage.

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "widgets/PictureButton.h"
#include "app/PictureView.h"
#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/ToolForm.h"
#include "services/command_state.h"
#include "widgets/image_transfer.h"
#include "app/message_box.h"
#include "services/settings_store.h"
#include "services/zoom_table.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"
#include "tests/support/ui_fixture.h"

// A tool whose full-picture work fails and loses the block it was given (the worst a kit call
// out of memory can do).
class FailingTool : public ToolForm {
public:
    using ToolForm::ToolForm;
    void bOKClick() override
    {
        // Emptying the block before returning false means the picture can only come back from a
        // copy held elsewhere, not from the block the operation was given.
        const auto lose = [](ImageBlock& picture, Progress&) {
            picture = ImageBlock{};
            return false;
        };
        applied = ApplyKit(lose, ApplyOptions{});
    }
    // Starts as true, so finding it false proves that the apply ran and reported the failure.
    bool applied = true;
};

// A tool whose operation scribbles on what it is given and then refuses (as Sharpen's false does),
// through each of the three full-picture paths.
class RefusingTool : public ToolForm {
public:
    // The value picks the apply function and also identifies the failing path in test messages: 0
    // for Tmdib, 1 for Filter, 2 for Kit.
    enum class Path { Tmdib, Filter, Kit };
    RefusingTool(QWidget* parent, Path path) : ToolForm(parent), path_(path) {}
    void bOKClick() override
    {
        ApplyOptions options;
        // This callback belongs to a successful apply. The flag must still be false after a
        // refusal.
        options.remember = [this] { remembered = true; };
        const auto scribble = [](TMDIB& dib) {
            // Fills three bytes per pixel, so it needs a 24-bit picture. It goes row by row
            // because DIB rows are padded to four bytes: at 6 pixels wide, 18 of the 20 bytes are
            // written.
            for (int y = 0; y < dib.height; ++y) std::fill_n(dib.MemoryRow(y), 3 * dib.width, std::uint8_t{255});
        };
        switch (path_) {
        case Path::Tmdib:
            applied = ApplyTmdib(
                [&](TMDIB& work, Progress&) {
                    scribble(work);
                    return false;
                },
                options);
            break;
        case Path::Filter:
            // This path passes a destination and a constant source, so only the destination can be
            // spoilt.
            applied = ApplyFilter(
                [&](TMDIB& dst, const TMDIB&, Progress&) {
                    scribble(dst);
                    return false;
                },
                options);
            break;
        case Path::Kit:
            applied = ApplyKit(
                [&](ImageBlock& picture, Progress&) {
                    // Wrapping the block in a TMDIB lets the same scribble serve this path, which
                    // hands over an ImageBlock.
                    TMDIB view(picture);
                    scribble(view);
                    return false;
                },
                options);
            break;
        }
    }
    bool applied = true;
    bool remembered = false;

private:
    Path path_;
};

class TMDIChildTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup() { f_.Cleanup(); }

    void zoomStepsScaleThePictureAndStopAtTheEnds()
    {
        TMDIChild* child = Make(MakeDib24(401, 301, Gray(90)));
        // Widths at 200, 150, 100, 75, 50, 33 and 25 %, rounded down: 401 × 3 / 2 is 601 and 401 /
        // 3 is 133. The index is the zoom step, so 100 % is step 2. The odd size makes the
        // rounding visible.
        const int widths[] = {802, 601, 401, 300, 200, 133, 100};
        for (int step = 2; step > 0; --step) f_.Main().sbZoomInClick();
        QCOMPARE(child->zoomStep, 0);
        QCOMPARE(child->Image->width(), widths[0]);
        f_.Main().sbZoomInClick(); // already at 200 %
        QCOMPARE(child->zoomStep, 0);
        for (int step = 1; step < 7; ++step) {
            f_.Main().sbZoomOutClick();
            QCOMPARE(child->zoomStep, step);
            QCOMPARE(child->Image->width(), widths[step]);
            QVERIFY(f_.Main().Action(QString::fromLatin1(ZoomItemName(step)))->isChecked());
        }
        // At 25 % this picture is already wholly in view, so there is no further step to a fit.
        f_.Main().sbZoomOutClick(); // already at 25 %
        QCOMPARE(child->zoomStep, 6);
        QCOMPARE(child->Image->height(), 301 / 4);
    }

    // A picture 25 % cannot show whole: one more zoom-out fits it into its window, with no Disp
    // item checked and the marker at the fit's own scale; zooming in returns to 25 %; F fits too.
    void zoomOutPast25PercentFitsALargePictureWhole()
    {
        TMDIChild* child = Make(MakeDib24(6000, 4000, Gray(90)));
        child->areaLeft = 1000;
        child->areaTop = 400;
        // Four clicks lead from step 2, 100 %, to step 6, 25 %. The picture is then 1500 × 1000
        // and still too large for the window area.
        for (int i = 0; i < 4; ++i) f_.Main().sbZoomOutClick();
        QCOMPARE(child->zoomStep, 6);
        f_.Main().sbZoomOutClick();
        QCOMPARE(child->zoomStep, kFitStep);
        const QSize room = f_.Main().MDIClient->viewport()->size();
        QVERIFY(child->Image->width() < 6000 / 4);
        QVERIFY(child->geometry().right() < room.width() && child->geometry().bottom() < room.height());
        // The whole picture is in sight: no scrolling needed.
        QCOMPARE(child->ScrollBox1->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(child->ScrollBox1->verticalScrollBar()->maximum(), 0);
        // The scale is a fraction in whole numbers. The multiplication has to come before the
        // division, since a reduction divided first would give 0.
        const ZoomScale scale = child->Scale();
        QCOMPARE(child->Image->width(), 6000 * scale.num / scale.den);
        // The marker stands for 100 picture pixels here and shrinks with the picture, but never
        // below one pixel, so it stays visible at very small scales.
        QCOMPARE(child->sPreview->width(), std::max(1, 100 * scale.num / scale.den));
        QCOMPARE(child->sPreview->pos(), QPoint(1000 * scale.num / scale.den, 400 * scale.num / scale.den));
        for (int step = 0; step < 7; ++step)
            QVERIFY(!f_.Main().Action(QString::fromLatin1(ZoomItemName(step)))->isChecked());
        f_.Main().sbZoomOutClick(); // nothing beyond the fit
        QCOMPARE(child->zoomStep, kFitStep);
        QVERIFY(f_.Main().PanelInfo->text().contains(QStringLiteral("6000 × 4000")));
        QVERIFY(f_.Main().PanelInfo->text().contains(QStringLiteral("%1%（全体）").arg(ScalePercent(scale))));

        f_.Main().sbZoomInClick();
        QCOMPARE(child->zoomStep, 6);
        QVERIFY(f_.Main().Action(QStringLiteral("Disp25"))->isChecked());
        QCOMPARE(child->Image->width(), 1500);

        // Back to 100 % first, so that the key has to do the fitting rather than find it already
        // done.
        f_.Main().DispClick(2);
        QTest::keyClick(child->ScrollBox1, Qt::Key_F);
        QCOMPARE(child->zoomStep, kFitStep);

        // A picture that fits at 100 % is left at 100 % by F, and 25 % stays the last step for it.
        TMDIChild* small = Make(MakeDib24(300, 200, Gray(90)));
        QTest::keyClick(small->ScrollBox1, Qt::Key_F);
        QCOMPARE(small->zoomStep, 2);
        // Four clicks reach 25 % and the other two must change nothing, because the small picture
        // has no fit step.
        for (int i = 0; i < 6; ++i) f_.Main().sbZoomOutClick();
        QCOMPARE(small->zoomStep, 6);
    }

    void zoomKeepsThePointAtTheCentreOfTheView()
    {
        TMDIChild* child = Make(MakeDib24(3000, 2400, Gray(90)));
        QScrollBar* h = child->ScrollBox1->horizontalScrollBar();
        QScrollBar* v = child->ScrollBox1->verticalScrollBar();
        // A position away from the edges, so that the same centre can be reached at the zooms
        // tried below without a scroll bar hitting its end.
        h->setValue(1000);
        v->setValue(900);
        const QPoint centre = child->ViewCentre();
        f_.Main().sbZoomOutClick(); // 75 %
        QVERIFY(h->value() > 0 && v->value() > 0);
        // ViewCentre is compared in picture pixels, so it should hold across zooms. The tolerance
        // of 4, horizontal and vertical error together, allows for scroll positions being whole
        // numbers.
        QVERIFY((child->ViewCentre() - centre).manhattanLength() <= 4);
        f_.Main().sbZoomInClick();
        f_.Main().sbZoomInClick(); // 150 %
        QVERIFY((child->ViewCentre() - centre).manhattanLength() <= 4);
        f_.Main().DispClick(4);
        QVERIFY((child->ViewCentre() - centre).manhattanLength() <= 4);
    }

    // Toggling the preview mode keeps the area where it was, at every zoom.
    void previewAreaOriginStaysPutWhenToggled()
    {
        TMDIChild* child = Make(MakeDib24(900, 700, Gray(90)));
        // At 33 % the origin 100 is shown at 33, and multiplying back would give 99; at 25 %, 70
        // would come back as 68. An origin recomputed from the marker would therefore drift with
        // the toggles.
        for (int step : {5, 3, 1, 6}) {
            f_.Main().DispClick(step);
            child->areaLeft = 100;
            child->areaTop = 70;
            // An even number of clicks ends in the mode it began with, so the seventh turns area
            // mode on. The click at the end of the loop turns it off again for the next zoom.
            for (int i = 0; i < 6; ++i) f_.Main().bPreviewAreaClick();
            f_.Main().bPreviewAreaClick(); // area mode
            QVERIFY(child->AreaMode());
            QCOMPARE(child->areaLeft, 100);
            QCOMPARE(child->areaTop, 70);
            f_.Main().bPreviewAreaClick();
        }
    }

    void markerFollowsTheZoom()
    {
        TMDIChild* child = Make(MakeDib24(400, 300, Gray(90)));
        child->areaLeft = 10;
        child->areaTop = 20;
        f_.Main().DispClick(0);
        QCOMPARE(child->sPreview->pos(), QPoint(20, 40));
        QCOMPARE(child->sPreview->width(), 200);
        // At a quarter, 10 becomes 2 and 20 becomes 5, both rounded down, and the 100-pixel marker
        // becomes 25 wide.
        f_.Main().DispClick(6);
        QCOMPARE(child->sPreview->pos(), QPoint(2, 5));
        QCOMPARE(child->sPreview->width(), 25);
    }

    void markerDragStopsAtTheEdgeAndSetsTheArea()
    {
        TMDIChild* child = Make(MakeDib24(400, 300, [](int x, int y) { return Rgb{x % 256, y % 256, 7}; }));
        f_.Main().mAreaClick();
        QVERIFY(child->AreaMode());
        QWidget* image = child->Image;
        // The press is 50 pixels inside the marker on both axes, and the drag keeps that offset.
        // Releasing at (650, 90) asks for (600, 40), and x is held at 400 - 100 = 300.
        QTest::mousePress(image, Qt::LeftButton, {}, QPoint(50, 50));
        // Built by hand so that the move carries the left button as held, which is what makes it a
        // drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(650, 90), image->mapToGlobal(QPointF(650, 90)), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(image, &move);
        QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(650, 90));
        QCOMPARE(child->sPreview->x(), 300); // flush with the right edge of the 400-pixel picture
        QCOMPARE(child->sPreview->y(), 40);
        QCOMPARE(child->areaLeft, 300);
        QCOMPARE(child->areaTop, 40);
        // The preview is the 200 x 200 area under the marker, clipped to the picture.
        QCOMPARE(child->previewWidth, 100);
        QCOMPARE(child->previewHeight, 200);
        QCOMPARE(PixelAt(child->previewImage, 0, 0), (Rgb{300 % 256, 40, 7}));
    }

    void thumbnailPreviewKeepsTheShape_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("pw");
        QTest::addColumn<int>("ph");
        // The longer side becomes 200 and the other follows in proportion, rounded down: 200 × 200
        // / 300 is 133. The square row shows that small pictures are enlarged too.
        QTest::newRow("wide") << 300 << 200 << 200 << 133;
        QTest::newRow("tall") << 200 << 300 << 133 << 200;
        QTest::newRow("square") << 50 << 50 << 200 << 200;
    }
    void thumbnailPreviewKeepsTheShape()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, pw);
        QFETCH(int, ph);
        TMDIChild* child = Make(MakeDib24(w, h, Gray(10)));
        QCOMPARE(child->previewWidth, pw);
        QCOMPARE(child->previewHeight, ph);
        QCOMPARE(child->previewImage.Width(), pw);
    }

    void keysScrollZoomAndSwitchWindows()
    {
        TMDIChild* first = Make(MakeDib24(2000, 1500, Gray(50)));
        first->showMaximized();
        QScrollBar* v = first->ScrollBox1->verticalScrollBar();
        QScrollBar* h = first->ScrollBox1->horizontalScrollBar();
        // Precondition for the steps below: with too little to scroll, a movement of 10 could not
        // be told from reaching the end.
        QVERIFY(v->maximum() > 20);
        QTest::keyClick(first->ScrollBox1, Qt::Key_Down);
        QCOMPARE(v->value(), 10);
        QTest::keyClick(first->ScrollBox1, Qt::Key_Up);
        QTest::keyClick(first->ScrollBox1, Qt::Key_Up);
        // Two presses up after one down: the second must stop at 0.
        QCOMPARE(v->value(), 0);
        QTest::keyClick(first->ScrollBox1, Qt::Key_Right);
        QCOMPARE(h->value(), 10);
        QTest::keyClick(first->ScrollBox1, Qt::Key_M);
        QCOMPARE(v->value(), v->maximum());
        QTest::keyClick(first->ScrollBox1, Qt::Key_J);
        QCOMPARE(v->value(), 0);
        // One wheel notch is 120 units, negative towards the user, and scrolls by 10 as an arrow
        // key does.
        QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                         false);
        QCoreApplication::sendEvent(first->ScrollBox1->viewport(), &down);
        QCOMPARE(v->value(), 10);
        QTest::keyClick(first->ScrollBox1, Qt::Key_G);
        QCOMPARE(first->zoomStep, 3);
        QTest::keyClick(first->ScrollBox1, Qt::Key_H);
        // H and Insert both zoom in, so together they go from step 3 to step 1.
        QTest::keyClick(first->ScrollBox1, Qt::Key_Insert);
        QCOMPARE(first->zoomStep, 1);

        TMDIChild* second = Make(MakeDib24(20, 20, Gray(50)));
        QCOMPARE(f_.Main().ActiveChild(), second);
        // The new window became active when it was made, so B has to move on to the other one.
        QTest::keyClick(second->ScrollBox1, Qt::Key_B);
        QCOMPARE(f_.Main().ActiveChild(), first);
    }

    void undoAndRedoThroughTheWindow()
    {
        TMDIChild* child = Make(MakeDib24(8, 8, Gray(10)));
        QVERIFY(!f_.Main().Action(QStringLiteral("Undo1"))->isEnabled());
        // The snapshot comes before the change, because it is the state that undo returns to.
        child->TakeUndoSnapshot();
        // The replacement has another size, so undo has to restore the window's stored width and
        // the shown image as well as the pixels.
        child->picture = MakeDib24(16, 4, Gray(200));
        child->RefreshImageInfo();
        QVERIFY(f_.Main().Action(QStringLiteral("Undo1"))->isEnabled());
        f_.Main().Undo1Click();
        QCOMPARE(child->pictureWidth, 8);
        QCOMPARE(child->Image->width(), 8);
        QVERIFY(!f_.Main().Action(QStringLiteral("Undo1"))->isEnabled());
        f_.Main().RedoClick();
        QCOMPARE(PixelAt(child->picture, 0, 0), Gray(200));
        // This undo puts a step on the redo side. Clearing must empty that side too, or the
        // RedoClick below would bring back the grey of 200.
        f_.Main().Undo1Click();
        f_.Main().mClearUndoClick();
        f_.Main().RedoClick(); // nothing left to redo
        QCOMPARE(PixelAt(child->picture, 0, 0), Gray(10));
        QVERIFY(!f_.Main().Action(QStringLiteral("mClearUndo"))->isEnabled());
    }

    void failedApplyKeepsThePictureAndTheHistory()
    {
        TMDIChild* child = Make(MakeDib24(6, 4, Gray(70)));
        child->TakeUndoSnapshot(); // an earlier edit
        const ImageBlock before = ImgKitCopy(child->picture, "", "");
        FailingTool tool(&f_.Main());
        tool.Setup(child);
        tool.bOKClick();
        QVERIFY(!tool.applied);
        QVERIFY(SamePixels(child->picture, before));
        // The earlier edit is still there, and the snapshot taken for the failed apply is gone.
        // Losing either the old step or the new one's removal would show as 0 or 2.
        QCOMPARE(child->UndoCount(), 1);
        QCOMPARE(child->history.Modifications(), 1);
        QCOMPARE(f_.Messages().size(), 1);
        QVERIFY(f_.Messages().first().startsWith(QStringLiteral("画像処理を実行できませんでした")));
    }

    void aRefusalOnEveryPathRestoresThePictureAndDropsTheSnapshot()
    {
        for (const auto path : {RefusingTool::Path::Tmdib, RefusingTool::Path::Filter, RefusingTool::Path::Kit}) {
            f_.ClearMessages();
            // A new window for each path, without earlier edits, so the undo count must end at 0
            // and nothing carries over from the path before.
            TMDIChild* child = Make(MakeDib24(6, 4, Gray(70)));
            const ImageBlock before = ImgKitCopy(child->picture, "", "");
            RefusingTool tool(&f_.Main(), path);
            tool.Setup(child);
            tool.bOKClick();
            const QString where = QString::number(static_cast<int>(path));
            QVERIFY2(!tool.applied, qPrintable(where));
            QVERIFY2(!tool.remembered, qPrintable(where));
            QVERIFY2(SamePixels(child->picture, before), qPrintable(where));
            QCOMPARE(child->UndoCount(), 0);
            QCOMPARE(f_.Messages().size(), 1);
        }
    }

    void palette256ShowsAnEightBitCopy()
    {
        ImgKitSetSystemPaletteForTesting(256);
        // The main window is made again after the palette size is overridden, so that it and its
        // picture windows start with 256 colours.
        f_.RestartMain();
        TMDIChild* child = Make(MakeDib24(40, 30, [](int x, int y) { return Rgb{x * 6, y * 8, 100}; }));
        QCOMPARE(child->screenPaletteSize, 256);
        // Only the copy for the screen is reduced to 8 bits. The picture keeps its 24, so edits
        // and saves do not lose colours.
        QCOMPARE(child->DisplayBitCount(), 8);
        QCOMPARE(child->picture.BitCount(), 24);
        QVERIFY(!child->directPaint);
    }

    void transferToQImageAndBack()
    {
        ImageBlock colour = MakeDib24(5, 3, [](int x, int y) { return Rgb{x * 40, y * 90, 17}; });
        QImage image;
        QVERIFY(CopyToImage(colour, image));
        QCOMPARE(image.size(), QSize(5, 3));
        // DIB rows are commonly stored bottom-up and QImage rows top-down. Pixel (4, 2) must be
        // red 160 and green 180; a picture left upside down would give green 0.
        QCOMPARE(QColor(image.pixel(4, 2)), QColor(160, 180, 17)); // top row first
        ImageBlock back = DibFromBitmap(image);
        QVERIFY(SamePixels(back, colour));

        ImageBlock four =
            MakeDibIndexed(3, 2, 4, {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}}, [](int x, int y) { return (x + y) % 3; });
        QVERIFY(CopyToImage(four, image));
        // QImage has no 4-bit format, so the indices are widened to 8 bits. Index 1 at (1, 0) must
        // still be red, and index 2 at (1, 1) blue.
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QCOMPARE(QColor(image.pixel(1, 0)), QColor(255, 0, 0));
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(0, 0, 255));

        // Ten pixels at one bit need a second, partly filled byte in each row, and the depth has
        // to remain 1 on the way back.
        ImageBlock mono = MakeDibIndexed(10, 2, 1, {{0, 0, 0}, {255, 255, 255}}, [](int x, int) { return x & 1; });
        QVERIFY(CopyToImage(mono, image));
        ImageBlock monoBack = DibFromBitmap(image);
        QCOMPARE(monoBack.BitCount(), 1);
        QVERIFY(SamePixels(monoBack, mono));

        // Refusal is reported through the result: false for an empty block, and an empty block for
        // a QImage format that is not taken.
        QVERIFY(!CopyToImage(ImageBlock{}, image));
        QVERIFY(!DibFromBitmap(QImage(4, 4, QImage::Format_RGB16)));
    }

    // Yes to the save question, then the save dialog cancelled: the picture must not be lost.
    void aCancelledSaveKeepsTheWindowAndStopsTheExit()
    {
        TMDIChild* kept = f_.Main().CreateImageWindow(QStringLiteral("新規画像"));
        f_.SetPicture(kept, MakeDib24(4, 4, Gray(1)));
        // The snapshot makes the picture count as changed, so closing it has to ask.
        kept->TakeUndoSnapshot();
        f_.Make(MakeDib24(4, 4, Gray(2)));
        f_.AnswerMessagesWith(QMessageBox::Yes);
        int dialogs = 0;
        SetFileAnswerer([&](const FileRequest&) {
            ++dialogs;
            // A default answer stands for a cancelled file dialog. The counter shows that Yes did
            // lead to that dialog, once.
            return FileAnswer{};
        });
        QVERIFY(!kept->close());
        QVERIFY(f_.Main().closeCancelled);
        QCOMPARE(dialogs, 1);
        // Closing the main window meets the same cancelled save, so the exit must stop with the
        // window and its picture still there.
        QVERIFY(!f_.Main().close());
        QVERIFY(f_.Main().Children().contains(kept));
        QVERIFY(f_.Main().isVisible());
        SetFileAnswerer({});
    }

    // The shown title carries the mark of unsaved changes, elided in the middle; the path the
    // file commands read never does.
    void titleMarksChangesAndThePathStaysClean()
    {
        const QString file = f_.Dir().filePath(QStringLiteral("a-rather-long-folder-name/and-another-one/photo.bmp"));
        QDir().mkpath(QFileInfo(file).path());
        QVERIFY(ImgKitBmpFileSave(file.toStdString(), MakeDib24(900, 300, Gray(9)), "", ""));
        Settings().OpenLargeFitted = 0; // wider than its window: kept at 100 % for the texts below
        QVERIFY(f_.Main().OpenImageFile(file));
        f_.Main().UpdateMenuItems(); // as every caller of the open does
        TMDIChild* child = f_.Main().ActiveChild();
        QCOMPARE(child->windowTitle(), file);
        QCOMPARE(f_.Main().PanelInfo->text(), QStringLiteral("表示 100%　900 × 300\n"));
        QCOMPARE(f_.Main().StatusInfo->text(), QStringLiteral("表示 100%　900 × 300"));
        // Image28 goes live with the first snapshot. Image38 stays off until a step has been
        // undone, at the end of the case.
        QVERIFY(!f_.Main().PanelButton(QStringLiteral("Image28"))->Live());
        child->TakeUndoSnapshot();
        f_.Main().UpdateMenuItems();
        QVERIFY(child->windowTitle().startsWith(QLatin1Char('*')));
        QCOMPARE(child->Caption(), file);
        QCOMPARE(f_.Main().PanelInfo->text(), QStringLiteral("表示 100%　900 × 300\n変更あり"));
        QCOMPARE(f_.Main().StatusInfo->text(), QStringLiteral("表示 100%　900 × 300　変更あり"));
        QVERIFY(f_.Main().PanelButton(QStringLiteral("Image28"))->Live());
        QVERIFY(!f_.Main().PanelButton(QStringLiteral("Image38"))->Live());
        // Too narrow for the whole path: the star and the file name stay, and the middle gives way
        // to an ellipsis, U+2026. Widening the window brings the full path back, so the shortened
        // text must not replace the stored one.
        child->resize(260, child->height());
        QVERIFY(child->windowTitle().startsWith(QLatin1Char('*')));
        QVERIFY(child->windowTitle().endsWith(QStringLiteral("/photo.bmp")));
        QVERIFY(child->windowTitle().contains(QChar(0x2026)));
        child->resize(700, child->height());
        QCOMPARE(child->windowTitle(), QLatin1Char('*') + file);

        f_.AnswerMessagesWith(QMessageBox::Ok);
        QVERIFY(f_.Main().SaveOverwrite(child));
        QVERIFY(!child->windowTitle().startsWith(QLatin1Char('*')));
        // The folder must hold the picture alone, so the overwrite may leave no temporary or
        // backup file beside it.
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList{QStringLiteral("photo.bmp")});
        f_.Main().Undo1Click();
        QVERIFY(f_.Main().PanelButton(QStringLiteral("Image38"))->Live());
    }

    void oldStepsGoAcrossWindowsWithinTheMemoryBudgetAndTheUserIsToldOnce()
    {
        TMDIChild::ResetUndoMemoryNotice();
        QStringList told;
        // The earlier answerer is kept and put back at the end, since the new one refers to a
        // local list.
        MessageAnswerer previous = SetMessageAnswerer([&](const MessageRequest& r) {
            told << r.text;
            return QMessageBox::Ok;
        });
        // One copy is 786,432 bytes, so two come to 1,572,864 and three to 2,359,296, against a
        // limit of 2,097,152.
        Settings().UndoMemoryLimit = 2; // MiB: two copies of 512x512 fit, three do not
        TMDIChild* a = Make(MakeDib24(512, 512, Gray(1)));
        TMDIChild* b = Make(MakeDib24(512, 512, Gray(2)));
        a->TakeUndoSnapshot();
        a->TakeUndoSnapshot();
        QCOMPARE(a->UndoCount(), 2);
        QVERIFY(told.isEmpty());
        // The third copy exceeds the shared limit. Age counts across windows, so the first
        // snapshot of a goes although the new one belongs to b.
        b->TakeUndoSnapshot(); // the oldest step is in the other window
        QCOMPARE(a->UndoCount(), 1);
        QCOMPARE(b->UndoCount(), 1);
        QCOMPARE(told, QStringList{QStringLiteral("メモリーを節約するため、古い元に戻す手順を削除しました。")});
        b->TakeUndoSnapshot(); // a's newest step stays, b's older one goes; no second message
        b->TakeUndoSnapshot();
        QCOMPARE(a->UndoCount(), 1);
        QCOMPARE(b->UndoCount(), 1);
        QCOMPARE(told.size(), 1);
        SetMessageAnswerer(previous);
    }

    void closeQuestionForANewPicture()
    {
        TMDIChild* child = f_.Main().CreateImageWindow(QStringLiteral("新規画像"));
        // The picture is set without a snapshot, so there is no undo step. The question must come
        // all the same, because a new picture has not been saved.
        child->picture = MakeDib24(4, 4, Gray(1));
        QString asked;
        SetMessageAnswerer([&](const MessageRequest& r) {
            // Text and caption are joined with a bar so that one comparison covers both.
            asked = r.text + QLatin1Char('|') + r.caption;
            return QMessageBox::Cancel;
        });
        QVERIFY(!child->close());
        QCOMPARE(asked, QStringLiteral("画像は変更されています。保存しますか？|新規画像"));
        QVERIFY(f_.Main().closeCancelled);
        // No closes without saving, so the window must leave the list of children.
        SetMessageAnswerer([](const MessageRequest&) { return QMessageBox::No; });
        QVERIFY(child->close());
        QVERIFY(f_.Main().Children().isEmpty());
    }

private:
    TMDIChild* Make(ImageBlock picture) { return f_.Make(std::move(picture)); }

    UiFixture f_;
};

// Supplies the main function that runs the cases. The include after it brings in the moc output,
// needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TMDIChildTest)
#include "TMDIChild_test.moc"
