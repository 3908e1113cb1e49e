// The tool windows' preview: "元画像と比較" splits it into before (left) and after (right) with
// a divider the mouse drags, and is remembered; the mouse chooses the part of the picture the
// preview shows, and the image window's marker follows.

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

#include "adjust/TCutForm.h"
#include "adjust/TKidoForm.h"
#include "adjust/TMedianForm.h"
#include "adjust/TRGB_Form.h"
#include "adjust/TRedEyeForm.h"
#include "adjust/TSharpenForm.h"
#include "adjust/TShikisouForm.h"
#include "adjust/TYUV_Form.h"
#include "compose/TDateInForm.h"
#include "effects/TWave.h"
#include "app/ToolForm.h"
#include "app/PictureView.h"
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

void Drag(QWidget* widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     {});
    QCoreApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

struct ComparedWindow {
    const char* name;
    OpenToolWindow open;
    const char* slider;                         // a control that makes the preview differ from the source
    int value;                                  // -1: the slider's maximum
    std::function<void(ToolForm&)> change = {}; // in place of a slider
};

// The red-eye window's rectangle over all of its picture.
void DrawWholeRectangle(ToolForm& form)
{
    auto* area = form.findChild<RedEyeArea*>(QStringLiteral("Area"));
    Drag(area, QPoint(1, 1), QPoint(area->width() - 1, area->height() - 1)); // (0, 0) is QTest's centre
}

// A stamp across the picture: a long comment on a band.
void StampAcross(ToolForm& form)
{
    auto& stamp = static_cast<TDateInForm&>(form);
    stamp.CheckBox1->setChecked(true);
    stamp.Edit1->setText(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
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
            {"red eye (its own picture)", WindowSetUp<TRedEyeForm>(), nullptr, 0, DrawWholeRectangle},
            {"date stamp (in its panel)", WindowSetUp<TDateInForm>(), nullptr, 0, StampAcross},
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
                if (other == check || other->isAncestorOf(check) || !other->isVisibleTo(form) ||
                    other->objectName() == QLatin1String("ComparePreview"))
                    continue;
                QVERIFY2(!other->geometry().intersects(check->geometry()),
                         qPrintable(QString::fromLatin1(w.name) + QLatin1Char(' ') + other->objectName()));
            }
            if (w.change) {
                w.change(*form);
            } else {
                auto* slider = form->findChild<QSlider*>(QString::fromLatin1(w.slider));
                slider->setValue(w.value < 0 ? slider->maximum() : w.value);
            }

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
                for (int py = 20; py < split->height() - 2; py += 4)
                    for (int px = from; px < to; ++px)
                        if (ColourOf(before, px, py) != ColourOf(after, px, py)) return QPoint(px, py);
                return QPoint(-1, -1);
            };
            const QPoint left = changed(2, x - 2), right = changed(x + 2, split->width() - 2);
            QVERIFY2(left.x() >= 0 && right.x() >= 0, w.name);
            QCOMPARE(ColourOf(shown, left.x(), left.y()), ColourOf(before, left.x(), left.y()));
            QCOMPARE(ColourOf(shown, right.x(), right.y()), ColourOf(after, right.x(), right.y()));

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

    // The YUV and hue windows reduce the image window's preview into their own square: a press
    // there chooses the area the same way, and a drag moves it by the square's reduction.
    void ownSquareFollowsTheChosenArea()
    {
        const OpenToolWindow windows[] = {WindowSetUp<TYUV_Form>(), WindowSetUp<TShikisouForm>()};
        for (const OpenToolWindow& open : windows) {
            TMDIChild* child = f_.Make(Busy(1000, 800));
            std::unique_ptr<QDialog> window = open(nullptr, child);
            auto* form = static_cast<ToolForm*>(window.get());
            auto* surface = form->findChild<ComparePreview*>(QStringLiteral("ComparePreview"));
            QCOMPARE(surface->size(), QSize(100, 80));                      // the whole picture
            QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(75, 40)); // picture point (750, 400)
            QVERIFY(child->AreaMode());
            QCOMPARE(QPoint(child->areaLeft, child->areaTop), QPoint(650, 300));
            QCOMPARE(surface->size(), QSize(100, 100));
            QCOMPARE(surface->geometry(), form->ComparedRect());
            const QImage before = form->ComparedBefore();
            const QColor corner = before.pixelColor(0, 0);
            const Rgb expected = PixelAt(child->picture, 650, 300);
            QVERIFY(std::abs(corner.red() - expected.r) < 4 && std::abs(corner.green() - expected.g) < 4);
            Drag(surface, QPoint(50, 50), QPoint(40, 45));
            QCOMPARE(QPoint(child->areaLeft, child->areaTop), QPoint(670, 310));
            window.reset();
            f_.Cleanup();
            f_.Init();
        }
    }

    // A tool window opens on the part of the picture the image window shows: an area scrolled out
    // of sight moves to the middle of the view, one still in sight stays.
    void areaStartsInTheVisiblePart()
    {
        TMDIChild* child = f_.Make(Busy(3000, 2400));
        child->SetClientSize(QSize(400, 300));
        QCoreApplication::processEvents();
        f_.Main().mAreaClick();
        QCOMPARE(QPoint(child->areaLeft, child->areaTop), QPoint(0, 0));
        child->CentreOn(QPoint(2000, 1500));
        const QRect view = child->VisiblePart();
        QVERIFY(!view.contains(QPoint(200, 200)));
        {
            std::unique_ptr<QDialog> window = WindowSetUp<TKidoForm>()(nullptr, child);
            auto* form = static_cast<ToolForm*>(window.get());
            const QPoint origin = view.center() - QPoint(100, 100);
            QCOMPARE(QPoint(child->areaLeft, child->areaTop), origin);
            QCOMPARE(PixelAt(form->SourcePreview(), 0, 0), PixelAt(child->picture, origin.x(), origin.y()));
            const QWidget* viewport = child->ScrollBox1->viewport();
            QVERIFY(viewport->rect().contains(child->Image->mapTo(viewport, child->MarkerPosition())));
        }
        child->areaLeft = view.left() + 10;
        child->areaTop = view.top() + 10;
        std::unique_ptr<QDialog> again = WindowSetUp<TKidoForm>()(nullptr, child);
        QCOMPARE(QPoint(child->areaLeft, child->areaTop), view.topLeft() + QPoint(10, 10));
    }

    // With the split on, the red-eye rectangle is still drawn through it; only a press on the
    // divider moves the divider.
    void redEyeRectangleIsDrawnThroughTheSplit()
    {
        TMDIChild* child = f_.Make(Busy(300, 240));
        SetMemory("Compare", "1");
        TRedEyeForm form(nullptr);
        form.Setup(child);
        auto* split = form.findChild<ComparePreview*>(QStringLiteral("ComparePreview"));
        QVERIFY(form.Comparing());
        QCOMPARE(split->geometry(), form.Area->geometry());
        Drag(split, QPoint(20, 30), QPoint(60, 90));
        const RedEyeRect r = form.Area->Selection();
        QCOMPARE(QRect(r.x, r.y, r.width, r.height), QRect(QPoint(20, 30), QPoint(60, 90)));
        QVERIFY(form.bOK->isEnabled());
        QCOMPARE(split->DividerX(), 150);
        Drag(split, QPoint(151, 200), QPoint(100, 200));
        QCOMPARE(split->DividerX(), 100);
        QCOMPARE(form.Area->Selection().x, 20); // the rectangle stayed
        SetMemory("Compare", "0");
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
