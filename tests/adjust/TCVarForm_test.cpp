// The colour variation window: the candidates' offsets, clicks and their limit, OK through the
// YUV offsets of (0, U, V), reset, and the 8-bit previews of a 256-colour display.

#include <QSlider>
#include <QTest>

#include "widgets/PreviewFrame.h"
#include "adjust/TCVarForm.h"
#include "adjust/balance_commands.h"
#include "tests/support/ui_fixture.h"

// Qt Test runs init and cleanup around each test slot, so every test sets up its own picture. Some
// tests open the window through its command, others build the form and call its handlers directly.
class TCVarFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { fixture_.Init(); }
    void cleanup() { fixture_.Cleanup(); }

    void oneRedderClickAppliesNineMinusFourZero()
    {
        TMDIChild* child = fixture_.Make(ColourBands(60, 40));
        // Worked out before the command runs, because OK changes child->picture.
        const ImageBlock expected = WithRgb(child->picture, 9, -4, 0);
        // A separate lambda without a result, since a failing QCOMPARE leaves its function by a
        // plain return; the callback below has to return the dialog's result.
        auto drive = [&](TCVarForm& form) {
            QCOMPARE(form.tbStep->value(), 8);
            const ImageBlock& source = form.sOrg->Preview();
            QVERIFY(SamePixels(form.s3->Preview(), WithRgb(source, 9, -4, 0)));
            QVERIFY(SamePixels(form.s1->Preview(), WithRgb(source, 0, -3, 16))); // U + 8
            QTest::mousePress(form.s3, Qt::LeftButton);
            QCOMPARE(form.Offsets().u, 0);
            QCOMPARE(form.Offsets().v, 8);
            QVERIFY(SamePixels(form.sCur->Preview(), WithRgb(source, 9, -4, 0)));
            // The candidates are relative to the current offsets: s4 takes 8 from V, which now
            // stands at 8.
            QVERIFY(SamePixels(form.s4->Preview(), source)); // back at V = 0
            form.bOKClick();
        };
        // Has to be set before the command below, which opens the dialog that this callback works.
        fixture_.Drive([&](QDialog& dialog) {
            drive(dynamic_cast<TCVarForm&>(dialog));
            return dialog.result();
        });
        balance_commands::V1Clicky(fixture_.Main());
        QCOMPARE(fixture_.Shown(), 1);
        QVERIFY(SamePixels(child->picture, expected));
        QCOMPARE(child->UndoCount(), 1);
    }

    void clicksStopAtFifty()
    {
        TMDIChild* child = fixture_.Make(ColourBands(60, 40));
        TCVarForm form(&fixture_.Main());
        form.Setup(child);
        // Seven clicks of 8 would make 56; the offset stops at 50.
        for (int i = 0; i < 7; ++i) form.s3MouseDown();
        QCOMPARE(form.Offsets().v, 50);
        for (int i = 0; i < 7; ++i) form.s2MouseDown();
        QCOMPARE(form.Offsets().u, -50);
        form.tbStep->setValue(16);
        form.s1MouseDown();
        // The new step counts from the limited value: -50 + 16 = -34.
        QCOMPARE(form.Offsets().u, -34);
    }

    void resetThenOkRecordsAnUndoStepAndChangesNothing()
    {
        TMDIChild* child = fixture_.Make(ColourBands(60, 40));
        // A copy, as the test needs the pixels from before OK to compare with.
        const ImageBlock before = ImgKitCopy(child->picture, "", "");
        TCVarForm form(&fixture_.Main());
        form.Setup(child);
        form.s1MouseDown();
        form.s4MouseDown();
        form.bResetClick();
        QCOMPARE(form.Offsets().u, 0);
        QCOMPARE(form.Offsets().v, 0);
        // OK with both offsets at 0 still takes a snapshot, so the undo count is 1 although no
        // pixel differs.
        form.bOKClick();
        QCOMPARE(child->UndoCount(), 1);
        QVERIFY(SamePixels(child->picture, before));
    }

    void previewsAreCentredAndEightBitOnA256ColourDisplay()
    {
        ImgKitSetSystemPaletteForTesting(256);
        TMDIChild* child = fixture_.Make(ColourBands(200, 300)); // preview image 133 x 200
        TCVarForm form(&fixture_.Main());
        form.Setup(child);
        for (PreviewFrame* f : {form.sOrg, form.sCur, form.s1, form.s2, form.s3, form.s4}) {
            QCOMPARE(f->Preview().BitCount(), 8);
            // The preview is 133 wide in a space of 200, so 67 / 2 leaves 33 pixels on the left.
            QCOMPARE(f->PreviewPosition().x() - f->geometry().left() - 1, (200 - 133) / 2);
        }
        form.s3MouseDown();
        QCOMPARE(form.sCur->Preview().BitCount(), 8);
        form.bOKClick();
        // Only the previews are reduced to 8 bits; the picture keeps its 24.
        QCOMPARE(child->picture.BitCount(), 24);
    }

private:
    UiFixture fixture_;
};

QTEST_MAIN(TCVarFormTest)
#include "TCVarForm_test.moc"
