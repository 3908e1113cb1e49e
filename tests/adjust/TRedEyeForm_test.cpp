// The red-eye window: a rectangle dragged on the scaled picture, OK corrects the red disc inside
// it in one undo step, the disc outside the rectangle and the skin stay; no rectangle, no OK.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QObject>
#include <QPushButton>
#include <QTest>

#include "adjust/TRedEyeForm.h"
#include "adjust/filter_commands.h"
#include "app/TMainForm.h"
#include "tests/support/ui_fixture.h"

namespace {

constexpr Rgb kSkin{200, 150, 120};
constexpr Rgb kPupil{220, 40, 30};

// Both discs share the centre row 200, so only the centre column is passed. The limit 400 is the
// radius 20 squared, and the rim itself belongs to the disc.
bool InDisc(int x, int y, int cx)
{
    return (x - cx) * (x - cx) + (y - 200) * (y - 200) <= 400;
}

// 720 x 480: shown at half size. Discs of radius 20 at (300, 200) and (500, 200).
ImageBlock Face()
{
    return MakeDib24(720, 480, [](int x, int y) { return InDisc(x, y, 300) || InDisc(x, y, 500) ? kPupil : kSkin; });
}

// Builds the event as Qt itself would: on a release the button is no longer among the held ones,
// while a move names no button but still has the left one held. sendEvent delivers it at once, so
// the form has reacted when this returns.
void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// Drags on the area between two picture points.
void Drag(TRedEyeForm& form, QPoint from, QPoint to)
{
    // Points are given in picture coordinates and converted by the area, so tests need not know
    // the display scale. The move to the midpoint makes the rectangle grow in steps, as in a real
    // drag.
    RedEyeArea* area = form.Area;
    Send(area, QEvent::MouseButtonPress, area->AreaPoint(from), Qt::LeftButton);
    Send(area, QEvent::MouseMove, area->AreaPoint((from + to) / 2), Qt::NoButton);
    Send(area, QEvent::MouseMove, area->AreaPoint(to), Qt::NoButton);
    Send(area, QEvent::MouseButtonRelease, area->AreaPoint(to), Qt::LeftButton);
}

} // namespace

class TRedEyeFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        child_ = f_.Make(Face());
        original_ = ImgKitCopy(child_->picture, "", "");
    }
    void cleanup() { f_.Cleanup(); }

    void dragAndOkCorrectTheDiscInsideOnceUndoable()
    {
        QVERIFY(f_.Main().Action(QStringLiteral("mRedEye"))->isEnabled());
        f_.Drive([](QDialog& dialog) {
            auto& form = static_cast<TRedEyeForm&>(dialog);
            // The driver returns a number, so the QtTest check macros cannot be used in it. A
            // failed condition returns Rejected before OK is pressed, and the missing undo step
            // then fails the test below.
            if (form.bOK->isEnabled()) return int(QDialog::Rejected); // OK waits for a rectangle
            Drag(form, {260, 160}, {340, 240});
            const RedEyeRect r = form.Area->Selection();
            // Both corner pixels belong to the selection, so 260 to 340 makes 340 - 260 + 1 = 81.
            // The even coordinates survive the trip through the half-size display without
            // rounding.
            if (r.x != 260 || r.y != 160 || r.width != 81 || r.height != 81) return int(QDialog::Rejected);
            if (!form.bOK->isEnabled()) return int(QDialog::Rejected);
            form.bOKClick();
            return form.result();
        });
        filter_commands::mRedEyeClick(f_.Main(), nullptr);
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("RedEyeForm")});
        QCOMPARE(child_->UndoCount(), 1);
        // Every third pixel in both directions is enough to cover both discs and the skin around
        // them. Skin within the dragged rectangle is included and must stay, so the correction has
        // to find the red itself.
        for (int y = 150; y < 250; y += 3)
            for (int x = 250; x < 550; x += 3) {
                const Rgb now = PixelAt(child_->picture, x, y);
                // Green 40 and blue 30 stay as they were, and the red of 220 drops to 35, which is
                // (40 + 30) / 2.
                if (InDisc(x, y, 300)) QCOMPARE(now, (Rgb{35, 40, 30}));
                else QCOMPARE(now, PixelAt(original_, x, y));
            }
        child_->UndoLast();
        QVERIFY(SamePixels(child_->picture, original_));
    }

    void cancelAndNoRectangleChangeNothing()
    {
        TRedEyeForm form(&f_.Main());
        form.Setup(child_);
        QVERIFY(!form.bOK->isEnabled());
        // Calling the handler directly gets past the disabled button, so this checks that the
        // handler itself does nothing without a rectangle.
        form.bOKClick(); // nothing dragged yet
        QVERIFY(SamePixels(child_->picture, original_));
        // With a valid rectangle in place OK would now work, so the unchanged picture after Escape
        // is due to the cancel and not to a missing selection.
        Drag(form, {260, 160}, {340, 240});
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(SamePixels(child_->picture, original_));
        QCOMPARE(child_->UndoCount(), 0);
    }

private:
    UiFixture f_;
    TMDIChild* child_ = nullptr;
    ImageBlock original_;
};

QTEST_MAIN(TRedEyeFormTest)
#include "TRedEyeForm_test.moc"
