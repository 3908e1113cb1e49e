// The hue emphasis window: the start values keeping red and greying green, the markers on the
// wheel, the memory "Shikisou" written on OK and read at setup, and the command's depth rule.

#include <QLabel>
#include <QSlider>
#include <QTest>

#include "adjust/TColSplitForm.h"
#include "adjust/balance_commands.h"
#include "services/dialog_memory.h"
#include "tests/support/ui_fixture.h"

// The tests share the memory entry "Shikisou", and two of them count on finding none at the start:
// the one checking the start values and the one expecting that a refused command wrote nothing.
class TColSplitFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { fixture_.Init(); }
    void cleanup() { fixture_.Cleanup(); }

    void startValuesKeepRedGreyGreenAndAreRemembered()
    {
        // Red, green, grey and a pink of hue 343 (within the band as -17 degrees).
        TMDIChild* child = fixture_.Make(MakeDib24(4, 1, [](int x, int) {
            const Rgb c[] = {{255, 0, 0}, {0, 255, 0}, {90, 90, 90}, {255, 0, 42}};
            return c[x];
        }));
        // Checks the four start values and presses OK without moving a slider, so the pixels below
        // show what the defaults do.
        auto drive = [&](TColSplitForm& form) {
            QCOMPARE(form.tb1->value(), 0);
            QCOMPARE(form.tb2->value(), 65);
            QCOMPARE(form.tb3->value(), 0);
            QCOMPARE(form.tb4->value(), -100);
            form.bOKClick();
        };
        fixture_.Drive([&](QDialog& dialog) {
            drive(dynamic_cast<TColSplitForm&>(dialog));
            return dialog.result();
        });
        balance_commands::mKyochoClick(fixture_.Main());
        QCOMPARE(fixture_.Shown(), 1);
        QCOMPARE(PixelAt(child->picture, 0, 0), (Rgb{255, 0, 0}));
        // Green, at hue 120, lies outside the 65 degrees around red and turns into its grey: 255 /
        // 3 = 85. The grey pixel next to it has no colour to lose and stays at 90.
        QCOMPARE(PixelAt(child->picture, 1, 0), Gray(85));
        QCOMPARE(PixelAt(child->picture, 2, 0), Gray(90));
        // 17 degrees from the centre: 48/65 of the pink and 17/65 of its grey 99, each truncated.
        QCOMPARE(PixelAt(child->picture, 3, 0), (Rgb{188 + 25, 0 + 25, 31 + 25}));
        // One OK makes one undo step.
        QCOMPARE(child->UndoCount(), 1);

        CResumeDialog memory;
        QCOMPARE(memory.Load("Shikisou"), 0);
        QCOMPARE(memory.GetString(0) + "," + memory.GetString(1) + "," + memory.GetString(2) + "," +
                     memory.GetString(3),
                 std::string("0,65,0,-100"));
    }

    void rememberedValuesDriveTheFirstPreview()
    {
        CResumeDialog memory;
        // The values go in slider order, tb1 to tb4, and must be saved before Setup, which reads
        // them.
        for (int v : {120, 30, 50, -20}) memory.AddInt(v);
        memory.Save("Shikisou");
        TMDIChild* child = fixture_.Make(ColourBands(60, 40));
        TColSplitForm form(&fixture_.Main());
        form.Setup(child);
        QCOMPARE(form.tb1->value(), 120);
        QCOMPARE(form.tb2->value(), 30);
        QCOMPARE(form.tb3->value(), 50);
        QCOMPARE(form.tb4->value(), -20);
        // Compared with the child's preview image put through the same EmphasizeHue call, so this
        // checks that the sliders reach it in the right order.
        QVERIFY(SamePixels(form.ShownPreview(),
                           Expected(child->previewImage, [](TMDIB& d) { d.EmphasizeHue(120, 30, 50, -20); })));
        // Reset goes back to the built-in values 0, 65, 0, -100, not to the remembered ones.
        form.bResetClick();
        QCOMPARE(form.tb1->value(), 0);
        QCOMPARE(form.tb4->value(), -100);
        QVERIFY(SamePixels(form.ShownPreview(),
                           Expected(child->previewImage, [](TMDIB& d) { d.EmphasizeHue(0, 65, 0, -100); })));
        form.bCancelClick();
        QCOMPARE(child->UndoCount(), 0);
    }

    // Positions are the markers' top left corners. At hue 0 C0 stands at (81, 26), 34 pixels above
    // (81, 60); C1 and C2 sit at equal height on either side of it, for the band's two ends.
    void markersShowTheBand()
    {
        TMDIChild* child = fixture_.Make(ColourBands(40, 40));
        TColSplitForm form(&fixture_.Main());
        form.Setup(child);
        QCOMPARE(form.C0->pos(), QPoint(81, 26));
        QCOMPARE(form.C1->pos(), QPoint(112, 46));
        QCOMPARE(form.C2->pos(), QPoint(49, 46));
        form.tb1->setValue(90);
        // A quarter turn clockwise: C0 is now 34 pixels to the right of (81, 60), and the other
        // two move round with it.
        QCOMPARE(form.C0->pos(), QPoint(115, 60));
        QCOMPARE(form.C1->pos(), QPoint(95, 92));
        QCOMPARE(form.C2->pos(), QPoint(95, 29));
        QCOMPARE(form.RC->pos(), QPoint(78, 8));
    }

    void refusesPicturesBelowSixteenBits()
    {
        TMDIChild* child = fixture_.Make(MakeDib8Gray(20, 20, [](int x, int) { return x * 10; }));
        balance_commands::mKyochoClick(fixture_.Main());
        // The command returns without opening the window, so there is no snapshot and, as the last
        // check shows, no memory entry: Load gives 1 here, against 0 after an OK.
        QCOMPARE(fixture_.Shown(), 0);
        QCOMPARE(child->UndoCount(), 0);
        CResumeDialog memory;
        QCOMPARE(memory.Load("Shikisou"), 1);
    }

private:
    UiFixture fixture_;
};

QTEST_MAIN(TColSplitFormTest)
#include "TColSplitForm_test.moc"
