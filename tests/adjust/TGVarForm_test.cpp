// The tone variation window: the candidates around the current value, clicks and their limits,
// the caps of the previews against what OK applies, and the four commands with their modes.

#include <QSlider>
#include <QTest>

#include "widgets/PreviewFrame.h"
#include "adjust/TGVarForm.h"
#include "adjust/balance_commands.h"
#include "tests/support/ui_fixture.h"

namespace {

// Builds what a preview frame should show for a value. It works on a copy, so the source can serve
// for the next comparison, and goes through the preview's own function, which makes these tests
// check which value each frame uses.
ImageBlock Shown(const ImageBlock& source, ToneVariation mode, int value)
{
    ImageBlock copy = ImgKitCopy(source, "", "");
    ApplyToneVariationPreview(copy, mode, value);
    return copy;
}

} // namespace

// Tests the window that shows a picture with its darker and lighter or weaker and stronger
// neighbours. A click on a frame moves the current value, and the frames are then redrawn from the
// unchanged original in sOrg. The value starts at 100 and moves by 4 or 8 times the step slider:
// s2 and s3 take the small step down and up, s1 and s4 the large one. Previews and OK need not use
// the same strength, so both results are compared.
class TGVarFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { fixture_.Init(); }
    void cleanup() { fixture_.Cleanup(); }

    void gammaClicksMoveTheValueAndStopAtThirty()
    {
        TMDIChild* child = fixture_.Make(ColourBands(300, 200));
        TGVarForm form(&fixture_.Main());
        form.Setup(child, ToneVariation::Gamma);
        QCOMPARE(form.tbStep->value(), 3);
        const ImageBlock& source = form.sOrg->Preview();
        QCOMPARE(source.Width(), 100); // the 200 x 133 preview image, reduced to the square
        // The reduced image is 66 rows high, 133 / 2 truncated, and sits centred in the 100-pixel
        // square: 17 rows down, counted from one pixel inside the frame.
        QCOMPARE(form.s2->PreviewPosition().y() - form.s2->geometry().top() - 1, (100 - 66) / 2);

        // A press alone counts as the click. At step 3 the large move is 24, so two presses give
        // 148; the frames around it then stand at 148 - 24 = 124 and 148 + 12 = 160.
        QTest::mousePress(form.s4, Qt::LeftButton);
        QTest::mousePress(form.s4, Qt::LeftButton);
        QCOMPARE(form.Value(), 148);
        QVERIFY(SamePixels(form.sCur->Preview(), Shown(source, ToneVariation::Gamma, 148)));
        QVERIFY(SamePixels(form.s1->Preview(), Shown(source, ToneVariation::Gamma, 124)));
        QVERIFY(SamePixels(form.s3->Preview(), Shown(source, ToneVariation::Gamma, 160)));

        form.tbStep->setValue(5);
        // At step 5 the large move is 40: 148, 108, 68, and then 28 is raised to 30. The remaining
        // clicks must stay there.
        for (int i = 0; i < 6; ++i) form.s1MouseDown();
        QCOMPARE(form.Value(), 30);
        // At 30 the two darker candidates would ask for gamma -10 and 10: both show 30, where a click leads.
        QVERIFY(SamePixels(form.s1->Preview(), form.sCur->Preview()));
        QVERIFY(SamePixels(form.s2->Preview(), form.sCur->Preview()));
        QVERIFY(!SamePixels(form.s3->Preview(), form.sCur->Preview()));
        form.s2MouseDown();
        QCOMPARE(form.Value(), 30);
        // Ten moves of 40 would lead to 430; the upper limit holds the value at 300.
        for (int i = 0; i < 10; ++i) form.s4MouseDown();
        QCOMPARE(form.Value(), 300);
    }

    void brightnessPreviewShowsTwoAndAHalfButOkAppliesOneAndAQuarter()
    {
        TMDIChild* child = fixture_.Make(ColourBands(60, 40));
        // Computed before the command runs, since OK changes the picture in place.
        ImageBlock expected = ImgKitCopy(child->picture, "", "");
        ImgKitBright(expected, "", "", 1.25);
        // QCOMPARE leaves the enclosing function with a plain return, so the checks sit in a
        // lambda without a result; the one handed to Drive has to return an int.
        auto drive = [&](TGVarForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("輝度バリエーション"));
            form.tbStep->setValue(5);
            form.s4MouseDown();
            form.s4MouseDown();
            form.s3MouseDown();
            // 100 + 40 + 40 + 20. At this value the preview brightens by 2.5 but OK by 1.25, as
            // the two references show.
            QCOMPARE(form.Value(), 200);
            ImageBlock shown = ImgKitCopy(form.sOrg->Preview(), "", "");
            ImgKitBright(shown, "", "", 2.5);
            QVERIFY(SamePixels(form.sCur->Preview(), shown));
            form.bOKClick();
        };
        fixture_.Drive([&](QDialog& dialog) {
            drive(dynamic_cast<TGVarForm&>(dialog));
            return dialog.result();
        });
        balance_commands::B1Click(fixture_.Main());
        QCOMPARE(fixture_.Shown(), 1);
        QVERIFY(SamePixels(child->picture, expected));
        QCOMPARE(child->UndoCount(), 1);
        QVERIFY(!fixture_.Main().WaitMessage()->isVisible());
    }

    void cappedModesCountCandidatesFromTwoHundred()
    {
        TMDIChild* child = fixture_.Make(ColourBands(60, 40));
        TGVarForm form(&fixture_.Main());
        form.Setup(child, ToneVariation::Saturation);
        form.tbStep->setValue(5);
        // Three moves of 40 take the value to 220, past the 200 at which the previews stop.
        for (int i = 0; i < 3; ++i) form.s4MouseDown();
        QCOMPARE(form.Value(), 220);
        const ImageBlock& source = form.sOrg->Preview();
        // Back to the small step, which redraws the frames without moving the value. They count
        // down from 200, so s1 shows 176 and s2 188; counted from 220 it would be 196 and 208.
        form.tbStep->setValue(3);
        QVERIFY(SamePixels(form.sCur->Preview(), Shown(source, ToneVariation::Saturation, 200)));
        QVERIFY(SamePixels(form.s1->Preview(), Shown(source, ToneVariation::Saturation, 176)));
        QVERIFY(SamePixels(form.s2->Preview(), Shown(source, ToneVariation::Saturation, 188)));
    }

    void resetThenOkRecordsAnUndoStepAndChangesNothing()
    {
        TMDIChild* child = fixture_.Make(ColourBands(60, 40));
        const ImageBlock before = ImgKitCopy(child->picture, "", "");
        TGVarForm form(&fixture_.Main());
        form.Setup(child, ToneVariation::Contrast);
        form.s3MouseDown();
        // Makes sure the click did change the preview, as otherwise the reset below would prove
        // nothing.
        QVERIFY(!SamePixels(form.sCur->Preview(), form.sOrg->Preview()));
        form.bResetClick();
        QCOMPARE(form.Value(), 100);
        QVERIFY(SamePixels(form.sCur->Preview(), form.sOrg->Preview()));
        form.bOKClick();
        // OK records an undo step even at the neutral value 100.
        QCOMPARE(child->UndoCount(), 1);
        QVERIFY(SamePixels(child->picture, before));
    }

    void commandsOpenTheirModes_data()
    {
        // The command number is the position in the array of function pointers in the test below;
        // keep both in the same order.
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("mGVarClick") << 0 << int(ToneVariation::Gamma) << QStringLiteral("ガンマバリエーション");
        QTest::newRow("S1Click") << 1 << int(ToneVariation::Saturation) << QStringLiteral("彩度バリエーション");
        QTest::newRow("B1Click") << 2 << int(ToneVariation::Brightness) << QStringLiteral("輝度バリエーション");
        QTest::newRow("C1Click") << 3 << int(ToneVariation::Contrast) << QStringLiteral("コントラストバリエーション");
    }
    void commandsOpenTheirModes()
    {
        QFETCH(int, command);
        QFETCH(int, mode);
        QFETCH(QString, caption);
        void (*const commands[])(CommandHost&, QObject*) = {balance_commands::mGVarClick, balance_commands::S1Click,
                                                            balance_commands::B1Click, balance_commands::C1Click};
        commands[command](fixture_.Main(), nullptr); // no image window: nothing opens
        QCOMPARE(fixture_.Shown(), 0);
        fixture_.Make(ColourBands(20, 20));
        int seenMode = -1;
        QString seenCaption;
        // Copies mode and caption out while the dialog exists and compares them after the command
        // has returned. Rejected keeps the command from applying anything.
        fixture_.Drive([&](QDialog& dialog) {
            auto& form = dynamic_cast<TGVarForm&>(dialog);
            seenMode = int(form.Mode());
            seenCaption = form.windowTitle();
            return int(QDialog::Rejected);
        });
        commands[command](fixture_.Main(), nullptr);
        QCOMPARE(fixture_.Shown(), 1);
        QCOMPARE(seenMode, mode);
        QCOMPARE(seenCaption, caption);
    }

private:
    UiFixture fixture_;
};

QTEST_MAIN(TGVarFormTest)
#include "TGVarForm_test.moc"
