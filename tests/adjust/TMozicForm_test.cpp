// The mosaic window: the size it opens with (4 the first time, then the last one used), OK on the
// full picture, and the depths the command accepts.

#include <QLabel>
#include <QSlider>
#include <QTest>

#include "adjust/TMozicForm.h"
#include "adjust/colour_commands.h"
#include "services/dialog_memory.h"
#include "tests/support/ui_fixture.h"

namespace {

// The largest values are 11 * 20 = 220 and 8 * 25 = 200, so nothing leaves the range of a byte.
// Each pixel has its own colour, so averaging or repeating pixels within a block shows up.
ImageBlock Stripes24()
{
    return MakeDib24(12, 9, [](int x, int y) { return Rgb{x * 20, y * 25, 90}; });
}

} // namespace

class TMozicFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup() { f_.Cleanup(); }

    // Runs the command twice with one driver. The first run must open at 4 and is set to 7, the
    // second must open at 7, so the lists end as {4, 7} and {"4", "7"}.
    void opensWithTheLastSizeFourTheFirstTime()
    {
        TMDIChild* child = f_.Make(Stripes24());
        QList<int> opened;
        QStringList shownSize;
        // The driver stays in place for both commands and appends to lists captured by reference,
        // which is why they are compared only after the second run.
        f_.Drive([&](QDialog& dialog) {
            dialog.show();
            auto& form = dynamic_cast<TMozicForm&>(dialog);
            opened << form.TrackBar->value();
            shownSize << form.tSize->text();
            form.TrackBar->setValue(7);
            QTest::keyClick(&dialog, Qt::Key_Return);
            return dialog.result();
        });
        colour_commands::mMozaicClick(f_.Main());
        // The expected picture starts from fresh stripes, because ImgKitMosaic changes the block
        // it is given. The check has to come before the second command, which applies the mosaic
        // again to the already changed picture.
        QVERIFY(SamePixels(child->picture, [] {
            ImageBlock expected = Stripes24();
            ImgKitMosaic(expected, "", "", 7);
            return expected;
        }()));
        QCOMPARE(child->UndoCount(), 1);
        CResumeDialog memory;
        // Load returns 0 when the entry exists; the cancel test below expects 1 when nothing was
        // stored. GetInt(0) then reads the first stored value, the size.
        QCOMPARE(memory.Load("Mozic"), 0);
        QCOMPARE(memory.GetInt(0), 7);

        colour_commands::mMozaicClick(f_.Main());
        QCOMPARE(opened, (QList<int>{4, 7}));
        QCOMPARE(shownSize, (QStringList{QStringLiteral("4"), QStringLiteral("7")}));
    }

    void sliderSpansTwoToSixteenAndCancelKeepsThePicture()
    {
        TMDIChild* child = f_.Make(Stripes24());
        TMozicForm form(&f_.Main());
        form.Setup(child);
        QCOMPARE(form.windowTitle(), QStringLiteral("モザイク処理"));
        QCOMPARE(form.TrackBar->minimum(), 2);
        QCOMPARE(form.TrackBar->maximum(), 16);
        form.TrackBar->setValue(12);
        // The label must follow the slider by itself, as no handler is called here.
        QCOMPARE(form.tSize->text(), QStringLiteral("12"));
        form.show();
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(SamePixels(child->picture, Stripes24()));
        QCOMPARE(child->UndoCount(), 0);
        CResumeDialog memory;
        QCOMPARE(memory.Load("Mozic"), 1);
    }

    void fourBitColourPictureIsRefusedFourBitGreyAccepted()
    {
        // Both pictures have the same size, depth and pixel indexes and differ only in their
        // colour table. So the table decides whether a 4-bit picture is accepted, not the depth
        // alone.
        f_.Make(MakeDibIndexed(8, 8, 4, ColourTable16(), [](int x, int y) { return (x + y) % 16; }));
        colour_commands::mMozaicClick(f_.Main());
        QCOMPARE(f_.Shown(), 0);
        f_.Make(MakeDibIndexed(8, 8, 4, GreyTable16(), [](int x, int y) { return (x + y) % 16; }));
        colour_commands::mMozaicClick(f_.Main());
        // Shown counts over the whole test: 0 after the refused colour picture, then 1 once the
        // grey one has opened the window.
        QCOMPARE(f_.Shown(), 1);
    }

private:
    UiFixture f_;
};

QTEST_MAIN(TMozicFormTest)
#include "TMozicForm_test.moc"
