// The image window's crop mode: a frame dragged on the picture at an aspect, following the zoom,
// Enter cutting the picture to it in one undo step, the remembered aspect, Escape and the command
// leaving it unchanged, the arrow keys, the JPEG block grid, and the command's place in the menu.

#include <filesystem>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QObject>
#include <QPushButton>
#include <QTest>

#include "adjust/TCutForm.h"
#include "adjust/filter_commands.h"
#include "app/CropOverlay.h"
#include "app/PictureView.h"
#include "app/TMainForm.h"
#include "services/lossless_save.h"
#include "tests/support/ui_fixture.h"

namespace {

Rgb Colour(int x, int y)
{
    return {x % 256, y % 256, (x / 256) * 16 + y / 256};
}

void Send(QWidget* w, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// Drags on the layer between two of its points.
void Drag(CropOverlay* layer, QPoint from, QPoint to)
{
    Send(layer, QEvent::MouseButtonPress, from);
    Send(layer, QEvent::MouseMove, (from + to) / 2);
    Send(layer, QEvent::MouseMove, to);
    Send(layer, QEvent::MouseButtonRelease, to);
}

int AspectIndex(const char* label)
{
    const auto& aspects = CropAspects();
    for (std::size_t i = 0; i < aspects.size(); ++i)
        if (aspects[i].label == label) return static_cast<int>(i);
    return -1;
}

} // namespace

class CropOverlayTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        child_ = f_.Make(MakeDib24(640, 480, Colour));
        original_ = ImgKitCopy(child_->picture, "", "");
    }
    void cleanup() { f_.Cleanup(); }

    void threeTwoFrameCutByEnterInOneUndoStep()
    {
        filter_commands::mCropFrameClick(f_.Main());
        CropOverlay* layer = CropOverlay::Of(child_);
        QVERIFY(layer);
        QVERIFY(layer->Bar->isVisible());
        QVERIFY(!layer->CropButton->isEnabled()); // no frame yet
        const int threeTwo = AspectIndex("３：２");
        QVERIFY(threeTwo > 0);
        layer->AspectBox->setCurrentIndex(threeTwo);
        layer->AspectBoxChange(threeTwo);
        // At 100 %: from (100, 100) towards (400, 250), 300 wide, so 200 high.
        Drag(layer, QPoint(100, 100), QPoint(400, 250));
        QCOMPARE(layer->Frame().Box(), (CropBox{100, 100, 300, 200}));
        QCOMPARE(layer->SizeLabel->text(), QStringLiteral("300 × 200 ピクセル"));
        QVERIFY(layer->CropButton->isEnabled());

        // The frame stays on the same picture pixels at another zoom.
        QVERIFY(f_.Main().RunCommand(QStringLiteral("Disp50")));
        QCOMPARE(layer->size(), child_->Image->size());
        QCOMPARE(layer->FrameRect(), QRect(50, 50, 150, 100));
        QVERIFY(f_.Main().RunCommand(QStringLiteral("Disp100")));

        QTest::keyClick(layer, Qt::Key_Return);
        QCOMPARE(child_->picture.Width(), 300);
        QCOMPARE(child_->picture.Height(), 200);
        QCOMPARE(child_->pictureWidth, 300);
        QCOMPARE(PixelAt(child_->picture, 0, 0), Colour(100, 100));
        QCOMPARE(PixelAt(child_->picture, 299, 199), Colour(399, 299));
        QCOMPARE(child_->UndoCount(), 1);
        QVERIFY(!CropOverlay::Of(child_)); // the mode is over
        child_->UndoLast();
        QVERIFY(SamePixels(child_->picture, original_));

        // The aspect and the thirds lines are remembered for the next time.
        QCOMPARE(Memory("CropFrame"), QStringLiteral("%1,1").arg(threeTwo));
        filter_commands::mCropFrameClick(f_.Main());
        layer = CropOverlay::Of(child_);
        QCOMPARE(layer->AspectBox->currentIndex(), threeTwo);
        QCOMPARE(layer->Frame().AspectWidth(), 3);
        layer->ThirdsBox->click();
        QCOMPARE(Memory("CropFrame"), QStringLiteral("%1,0").arg(threeTwo));
    }

    void escapeAndTheCommandLeaveThePictureAsItWas()
    {
        filter_commands::mCropFrameClick(f_.Main());
        CropOverlay* layer = CropOverlay::Of(child_);
        QVERIFY(layer);
        Drag(layer, QPoint(20, 30), QPoint(200, 150));
        QCOMPARE(layer->Frame().Box(), (CropBox{20, 30, 180, 120}));
        QTest::keyClick(layer, Qt::Key_Escape);
        QVERIFY(!CropOverlay::Of(child_));
        QVERIFY(!layer->Bar->isVisible());
        QVERIFY(SamePixels(child_->picture, original_));
        QCOMPARE(child_->UndoCount(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(child_->Image->findChildren<CropOverlay*>().isEmpty());

        // The command again enters, and once more leaves.
        filter_commands::mCropFrameClick(f_.Main());
        QVERIFY(CropOverlay::Of(child_));
        filter_commands::mCropFrameClick(f_.Main());
        QVERIFY(!CropOverlay::Of(child_));
        QVERIFY(SamePixels(child_->picture, original_));
        // Enter without a frame cuts nothing and stays.
        filter_commands::mCropFrameClick(f_.Main());
        layer = CropOverlay::Of(child_);
        QTest::keyClick(layer, Qt::Key_Return);
        QCOMPARE(CropOverlay::Of(child_), layer);
        QCOMPARE(child_->UndoCount(), 0);
    }

    void arrowsMoveAndResizeTheFrame()
    {
        filter_commands::mCropFrameClick(f_.Main());
        CropOverlay* layer = CropOverlay::Of(child_);
        Drag(layer, QPoint(100, 100), QPoint(200, 180));
        QTest::keyClick(layer, Qt::Key_Right);
        QCOMPARE(layer->Frame().Box(), (CropBox{101, 100, 100, 80}));
        QTest::keyClick(layer, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(layer->Frame().Box(), (CropBox{101, 110, 100, 80}));
        QTest::keyClick(layer, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(layer->Frame().Box(), (CropBox{101, 110, 90, 80}));
        // The keys reach the frame from the bar too.
        QTest::keyClick(layer->Bar, Qt::Key_Up);
        QCOMPARE(layer->Frame().Box(), (CropBox{101, 109, 90, 80}));
        QTest::keyClick(layer->Bar, Qt::Key_Return);
        QCOMPARE(child_->picture.Width(), 90);
        QCOMPARE(PixelAt(child_->picture, 0, 0), Colour(101, 109));
    }

    // With the lossless option on, the frame of a JPEG settles on the block grid when released,
    // so that the cut saves without encoding again, as the crop window's does.
    void jpegFrameSettlesOnTheBlockGrid()
    {
        const std::filesystem::path file = (f_.Dir().path() + QStringLiteral("/photo.jpg")).toStdString();
        QVERIFY(ImgKitJpegFileSave(file, MakeDib24(160, 120, Colour), "", "", 90));
        Settings().JpegLossless = 1;
        PhotoMetadata meta;
        TMDIChild* child = f_.Make(LoadPictureWithMetadata(file, meta, true, "", ""));
        BeginLosslessJpeg(child->losslessJpeg, file, child->picture, true);
        JpegBlockGrid grid;
        QVERIFY(CropBlockGrid(*child, grid));
        filter_commands::mCropFrameClick(f_.Main());
        CropOverlay* layer = CropOverlay::Of(child);
        QVERIFY(layer);
        Drag(layer, QPoint(21, 13), QPoint(101, 73));
        const CropBox b = layer->Frame().Box();
        QCOMPARE(b.w, 80);
        QCOMPARE(b.h, 60);
        QCOMPARE((b.x - grid.originX) % grid.stepX, 0);
        QCOMPARE((b.y - grid.originY) % grid.stepY, 0);
        QVERIFY(b.x <= 21 && b.x > 21 - grid.stepX);
        // An arrow moves it a whole block.
        QTest::keyClick(layer, Qt::Key_Right);
        QCOMPARE(layer->Frame().Box().x, b.x + grid.stepX);
        QTest::keyClick(layer, Qt::Key_Return);
        QCOMPARE(child->picture.Width(), 80);
        const std::filesystem::path out = (f_.Dir().path() + QStringLiteral("/cut.jpg")).toStdString();
        QCOMPARE(SaveLosslessJpeg(child->losslessJpeg, child->picture, meta, JpegPartialBlocks::Refuse,
                                  MetadataPolicy::Keep, out, kit::LinkAtTarget::Follow),
                 LosslessSave::Saved);
    }

    void theCommandIsInTheMenuWithItsKey()
    {
        QAction* item = f_.Main().Action(QStringLiteral("mCropFrame"));
        QVERIFY(item);
        QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Shift+C")));
        QVERIFY(item->isEnabled());
        item->trigger();
        QVERIFY(CropOverlay::Of(child_));
        // Without a picture window the command is greyed.
        child_->closeWithoutAsking = true;
        child_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f_.Main().UpdateMenuItems();
        QVERIFY(!item->isEnabled());
    }

private:
    UiFixture f_;
    TMDIChild* child_ = nullptr;
    ImageBlock original_;
};

QTEST_MAIN(CropOverlayTest)
#include "CropOverlay_test.moc"
