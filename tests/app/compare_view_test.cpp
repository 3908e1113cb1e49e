// Before and after in the image window: the original shown while \ or the "比較" button is held,
// at the window's zoom; the split view and its divider; a save making the current picture the
// original; and the kept original counted against the undo memory budget.

#include <QAbstractButton>
#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/PictureView.h"
#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/compare_view.h"
#include "services/settings_store.h"
#include "tests/support/dib_builders.h"
#include "tests/support/ui_fixture.h"

namespace {

constexpr Rgb kLeft{200, 0, 0}, kRight{0, 0, 200}, kEdited{0, 200, 0};

// Red on the left half, blue on the right: a picture whose place on the screen shows.
ImageBlock Halves(int width, int height)
{
    return MakeDib24(width, height, [width](int x, int) { return x < width / 2 ? kLeft : kRight; });
}

Rgb ShownAt(TMDIChild* child, int x, int y)
{
    const QColor c = child->Image->grab().toImage().pixelColor(x, y);
    return {c.red(), c.green(), c.blue()};
}

} // namespace

class CompareViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup()
    {
        CompareView::SetSplitEverywhere(false);
        f_.Cleanup();
    }

    // An edited window at 200 %: held, the original shows pixel for pixel where it was.
    void holdingTheKeyShowsTheOriginalAtTheZoom_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("backslash") << int(Qt::Key_Backslash);
        QTest::newRow("yen (JIS keyboard)") << int(Qt::Key_yen);
    }
    void holdingTheKeyShowsTheOriginalAtTheZoom()
    {
        QFETCH(int, key);
        TMDIChild* child = Edited(80, 60);
        f_.Main().DispClick(0); // 200 %
        QCOMPARE(child->Image->width(), 160);
        QCOMPARE(ShownAt(child, 20, 60), kEdited);
        QTest::keyPress(child->ScrollBox1, Qt::Key(key));
        QVERIFY(child->compare->Held());
        QCOMPARE(ShownAt(child, 20, 60), kLeft);
        QCOMPARE(ShownAt(child, 78, 60), kLeft);  // picture pixel 39
        QCOMPARE(ShownAt(child, 82, 60), kRight); // picture pixel 41
        QCOMPARE(ShownAt(child, 150, 110), kRight);
        QTest::keyRelease(child->ScrollBox1, Qt::Key(key));
        QVERIFY(!child->compare->Held());
        QCOMPARE(ShownAt(child, 20, 60), kEdited);
        QCOMPARE(ShownAt(child, 150, 110), kEdited);
    }

    // The tool button acts while it is pressed, on the window it was pressed over.
    void holdingTheButtonShowsTheOriginal()
    {
        f_.Main().Image3Click(); // the normal screen with its tool rows
        TMDIChild* child = Edited(80, 60);
        QAbstractButton* button = f_.Main().ToolButton(QStringLiteral("sbCompare"));
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(ShownAt(child, 10, 10), kLeft);
        QTest::mouseRelease(button, Qt::LeftButton);
        QCOMPARE(ShownAt(child, 10, 10), kEdited);
        child->closeWithoutAsking = true;
        child->close();
        QCoreApplication::processEvents();
        f_.Main().UpdateMenuItems();
        QVERIFY(!button->isEnabled());
        QVERIFY(!f_.Main().Action(QStringLiteral("mCompareSplit"))->isEnabled());
    }

    // The split view: the original left of the divider, the current picture right of it; the
    // divider follows the mouse; windows opened later show the split too.
    void splitViewShowsBothSidesOfTheDraggedDivider()
    {
        TMDIChild* child = Edited(200, 100);
        QAction* split = f_.Main().Action(QStringLiteral("mCompareSplit"));
        QVERIFY(split->isCheckable());
        split->trigger();
        QVERIFY(split->isChecked());
        QVERIFY(child->compare->Split());
        // Half the visible width (the window's scroll bar takes a little of the picture).
        const int middle = child->compare->DividerX();
        QCOMPARE(middle, std::min(200, child->ScrollBox1->viewport()->width()) / 2);
        QCOMPARE(ShownAt(child, middle - 10, 50), kLeft);
        QCOMPARE(ShownAt(child, middle + 10, 50), kEdited);

        auto* divider = child->Image->findChild<QWidget*>(QStringLiteral("CompareDivider"));
        QVERIFY(divider && divider->isVisible());
        QTest::mousePress(divider, Qt::LeftButton, {}, QPoint(4, 50));
        QMouseEvent move(QEvent::MouseMove, QPointF(4 + 60, 50), divider->mapToGlobal(QPointF(4 + 60, 50)),
                         Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(divider, &move);
        QTest::mouseRelease(divider, Qt::LeftButton, {}, QPoint(4 + 60, 50));
        QCOMPARE(child->compare->DividerX(), middle + 60);
        QCOMPARE(ShownAt(child, middle + 50, 50), kRight); // the original's right half, left of the divider
        QCOMPARE(ShownAt(child, middle + 70, 50), kEdited);

        // Holding shows the original whole even in the split view.
        QTest::keyPress(child->ScrollBox1, Qt::Key_Backslash);
        QCOMPARE(ShownAt(child, 190, 50), kRight);
        QTest::keyRelease(child->ScrollBox1, Qt::Key_Backslash);
        QCOMPARE(ShownAt(child, 190, 50), kEdited);

        TMDIChild* later = Edited(40, 40);
        QVERIFY(later->compare->Split());
        split->trigger();
        QVERIFY(!child->compare->Split() && !later->compare->Split());
        QCOMPARE(ShownAt(child, 10, 50), kEdited);
    }

    // The divider stays at its place in the window while the picture scrolls under it.
    void dividerStaysInTheViewWhileScrolling()
    {
        TMDIChild* child = Edited(3000, 200);
        CompareView& compare = *child->compare;
        compare.SetSplit(true);
        const int viewWidth = child->ScrollBox1->viewport()->width();
        QScrollBar* h = child->ScrollBox1->horizontalScrollBar();
        QVERIFY(h->maximum() > 500);
        QCOMPARE(compare.DividerX(), viewWidth / 2);
        h->setValue(500);
        QCOMPARE(compare.DividerX(), 500 + viewWidth / 2);
        QCOMPARE(ShownAt(child, 500 + viewWidth / 2 - 10, 50), kLeft);
        QCOMPARE(ShownAt(child, 500 + viewWidth / 2 + 10, 50), kEdited);
    }

    // Unedited there is nothing else to show; after a save the saved picture is the original.
    void aSaveMakesTheCurrentPictureTheOriginal()
    {
        TMDIChild* child = Edited(60, 40);
        const QString file = f_.Dir().path() + QStringLiteral("/photo.bmp");
        child->SetCaption(file);
        f_.AnswerMessagesWith(QMessageBox::Ok);
        QVERIFY(f_.Main().SaveOverwrite(child));
        QTest::keyPress(child->ScrollBox1, Qt::Key_Backslash);
        QCOMPARE(ShownAt(child, 10, 10), kEdited);
        QTest::keyRelease(child->ScrollBox1, Qt::Key_Backslash);
        QCOMPARE(child->compare->ExtraBytes(), std::size_t{0});
    }

    // The original shares the display image until an edit replaces it; from then on it counts
    // against the undo budget with the undo copies (2 MiB: two 768 KiB copies and the 1 MiB
    // original do not fit, so the older copy goes).
    void theKeptOriginalCountsAgainstTheUndoBudget()
    {
        TMDIChild::ResetUndoMemoryNotice();
        Settings().UndoMemoryLimit = 2;
        f_.AnswerMessagesWith(QMessageBox::Ok);
        TMDIChild* child = Make(Halves(512, 512));
        QCOMPARE(child->compare->ExtraBytes(), std::size_t{0});
        child->TakeUndoSnapshot();
        f_.SetPicture(child, MakeDib24(512, 512, kEdited));
        QCOMPARE(child->compare->ExtraBytes(), std::size_t{512 * 512 * 4});
        child->TakeUndoSnapshot();
        QCOMPARE(child->UndoCount(), 1);
        QCOMPARE(f_.Messages().size(), 1);
    }

private:
    TMDIChild* Make(ImageBlock picture) { return f_.Make(std::move(picture)); }
    // A window on Halves whose picture was then replaced by a green one (an edit).
    TMDIChild* Edited(int width, int height)
    {
        TMDIChild* child = Make(Halves(width, height));
        child->TakeUndoSnapshot();
        f_.SetPicture(child, MakeDib24(width, height, kEdited));
        return child;
    }

    UiFixture f_;
};

QTEST_MAIN(CompareViewTest)
#include "compare_view_test.moc"
