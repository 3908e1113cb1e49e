// The tool windows' preview: "元画像と比較" splits it into before (left) and after (right) with
// a divider the mouse drags, and is remembered; the mouse chooses the part of the picture the
// preview shows, and the image window's marker follows.

#include <QAction>
#include <QCheckBox>
#include <QSlider>
#include <QTest>

#include "adjust/TCutForm.h"
#include "adjust/TKidoForm.h"
#include "adjust/TMedianForm.h"
#include "adjust/TRGB_Form.h"
#include "adjust/TSharpenForm.h"
#include "adjust/TYUV_Form.h"
#include "effects/TWave.h"
#include "app/ToolForm.h"
#include "app/compare_preview.h"
#include "tests/support/tool_window_openers.h"
#include "tests/support/ui_fixture.h"

namespace {

// Every pixel different from its neighbours, so filters and tone changes show everywhere.
ImageBlock Busy(int width, int height)
{
    return MakeDib24(width, height, [](int x, int y) { return Rgb{x % 256, y % 256, (x * 7 + y * 13) % 200}; });
}

Rgb ColourOf(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return {c.red(), c.green(), c.blue()};
}

struct ComparedWindow {
    const char* name;
    OpenToolWindow open;
    const char* slider; // a control that makes the preview differ from the source
    int value;          // -1: the slider's maximum
};

void Drag(QWidget* widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     {});
    QCoreApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

} // namespace

class ComparePreviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup() { f_.Cleanup(); }

    // In each window (the shared preview, a window's own square, the distortions' mapped
    // thumbnail): the check box has a row of its own, splits the preview where the divider is,
    // and the next window of any kind opens with it as it was left.
    void checkBoxSplitsThePreviewAndIsRemembered()
    {
        const ComparedWindow windows[] = {
            {"sharpen", WindowSetUp<TSharpenForm>(), "TrackBar", 90},
            {"brightness", WindowSetUp<TKidoForm>(), "TrackBar", 150},
            {"RGB balance", WindowSetUp<TRGB_Form>(), "TrackBarR", 80},
            {"median", WindowSetUp<TMedianForm>(), "tbIki", 0},
            {"YUV balance (its own square)", WindowSetUp<TYUV_Form>(), "TrackBarY", -1},
            {"ripple (the whole picture mapped)", WindowSetUp<TWave>(), "TrackBar", -1},
            {"lighting (its own thumbnail)", LightingWindow(0), "TBArea", -1},
        };
        TMDIChild* child = f_.Make(Busy(300, 240));
        for (const ComparedWindow& w : windows) {
            SetMemory("Compare", "0");
            std::unique_ptr<QDialog> window = w.open(nullptr, child);
            auto* form = static_cast<ToolForm*>(window.get());
            form->show(); // the lighting window draws its preview only when shown
            auto* check = form->findChild<QCheckBox*>(QStringLiteral("cbCompare"));
            QVERIFY2(check, w.name);
            QCOMPARE(check->text(), QStringLiteral("元画像と比較"));
            QVERIFY2(!check->isChecked(), w.name);
            QVERIFY2(form->rect().contains(check->geometry()), w.name);
            for (QWidget* other : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other == check || !other->isVisibleTo(form) ||
                    other->objectName() == QLatin1String("ComparePreview"))
                    continue;
                QVERIFY2(!other->geometry().intersects(check->geometry()),
                         qPrintable(QString::fromLatin1(w.name) + QLatin1Char(' ') + other->objectName()));
            }
            auto* slider = form->findChild<QSlider*>(QString::fromLatin1(w.slider));
            slider->setValue(w.value < 0 ? slider->maximum() : w.value);

            check->setChecked(true);
            QCOMPARE(Memory("Compare"), QStringLiteral("1"));
            auto* split = form->findChild<ComparePreview*>(QStringLiteral("ComparePreview"));
            QVERIFY2(split, w.name);
            QCOMPARE(split->geometry(), form->ComparedRect());
            const QImage before = form->ComparedBefore();
            const QImage after = form->ComparedAfter();
            QCOMPARE(before.size(), split->size());
            QCOMPARE(after.size(), split->size());
            const QImage shown = split->grab().toImage();
            const int x = split->DividerX();
            QCOMPARE(x, split->width() / 2);
            // Pixels whose preview the tool changed, on each side of the divider.
            const auto changed = [&](int from, int to) {
                for (int px = from; px < to; ++px)
                    if (ColourOf(before, px, 20) != ColourOf(after, px, 20)) return px;
                return -1;
            };
            const int left = changed(2, x - 2), right = changed(x + 2, split->width() - 2);
            QVERIFY2(left >= 0 && right >= 0, w.name);
            QCOMPARE(ColourOf(shown, left, 20), ColourOf(before, left, 20));
            QCOMPARE(ColourOf(shown, right, 20), ColourOf(after, right, 20));

            Drag(split, QPoint(x, 30), QPoint(x - 40, 30));
            QCOMPARE(split->DividerX(), x - 40);
            QVERIFY(!child->AreaMode()); // the divider moved, not the preview area
            window.reset();

            // The next window opens checked; unchecking is remembered too.
            std::unique_ptr<QDialog> next = WindowSetUp<TSharpenForm>()(nullptr, child);
            auto* again = next->findChild<QCheckBox*>(QStringLiteral("cbCompare"));
            QVERIFY(again->isChecked());
            again->setChecked(false);
            QCOMPARE(Memory("Compare"), QStringLiteral("0"));
        }
    }

    // A press on the thumbnail shows the picture's own pixels around that point; dragging moves
    // the area (stopping at the picture's edges), the marker follows, the preview is the tool's
    // result on the new area; a double click goes back to the whole picture.
    void previewFollowsTheChosenArea()
    {
        TMDIChild* child = f_.Make(Busy(1000, 800));
        QVERIFY(!child->AreaMode());
        std::unique_ptr<QDialog> window = WindowSetUp<TKidoForm>()(nullptr, child);
        auto* form = static_cast<ToolForm*>(window.get());
        form->findChild<QSlider*>(QStringLiteral("TrackBar"))->setValue(150);
        auto* surface = form->findChild<ComparePreview*>(QStringLiteral("ComparePreview"));
        QCOMPARE(surface->size(), QSize(200, 160));

        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(150, 80)); // picture point (750, 400)
        QVERIFY(child->AreaMode());
        QVERIFY(f_.Main().Action(QStringLiteral("mArea"))->isChecked());
        QCOMPARE(QPoint(child->areaLeft, child->areaTop), QPoint(650, 300));
        QCOMPARE(child->MarkerPosition(), QPoint(650, 300)); // at 100 %
        QCOMPARE(surface->size(), QSize(200, 200));
        QCOMPARE(PixelAt(form->SourcePreview(), 0, 0), PixelAt(child->picture, 650, 300));
        QVERIFY(PixelAt(form->ShownPreview(), 0, 0) != PixelAt(form->SourcePreview(), 0, 0));

        Drag(surface, QPoint(100, 100), QPoint(70, 80)); // the picture follows the mouse
        QCOMPARE(QPoint(child->areaLeft, child->areaTop), QPoint(680, 320));
        QCOMPARE(child->MarkerPosition(), QPoint(680, 320));
        QCOMPARE(PixelAt(form->SourcePreview(), 5, 5), PixelAt(child->picture, 685, 325));
        QVERIFY(PixelAt(form->ShownPreview(), 5, 5) != PixelAt(form->SourcePreview(), 5, 5));

        Drag(surface, QPoint(190, 190), QPoint(0, 0));
        QCOMPARE(QPoint(child->areaLeft, child->areaTop), QPoint(800, 510)); // stopped at the right edge
        Drag(surface, QPoint(190, 190), QPoint(0, 0));
        QCOMPARE(QPoint(child->areaLeft, child->areaTop), QPoint(800, 600));

        QTest::mouseDClick(surface, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(!child->AreaMode());
        QVERIFY(f_.Main().Action(QStringLiteral("mSambNail"))->isChecked());
        QCOMPARE(form->SourcePreview().Width(), 200);
        QCOMPARE(form->SourcePreview().Height(), 160);
    }

    // The crop window's preview is where the cut goes, not a tool's result: no comparison there.
    void noComparisonWhereThePreviewIsNotAResult()
    {
        TMDIChild* child = f_.Make(Busy(300, 240));
        std::unique_ptr<QDialog> window = WindowSetUp<TCutForm>()(nullptr, child);
        QVERIFY(!window->findChild<QCheckBox*>(QStringLiteral("cbCompare")));
    }

private:
    UiFixture f_;
};

QTEST_MAIN(ComparePreviewTest)
#include "compare_preview_test.moc"
