// Colour reduction: the choices each depth leaves, black and white switching the other groups
// off, the kit arguments of the choices, the remembered "Dither" indices, and the quick 256-colour
// button that leaves pictures below 16 bits alone.

#include <QRadioButton>
#include <QTest>

#include "adjust/TDitherForm.h"
#include "adjust/colour_commands.h"
#include "widgets/RadioGroup.h"
#include "services/dialog_memory.h"
#include "tests/support/ui_fixture.h"

namespace {

// Gives each of the 192 pixels a colour of its own, so a reduction to 16 colours has to change
// something. The values depend only on x and y, which lets a test build the picture again as its
// reference.
ImageBlock Colour24()
{
    return MakeDib24(16, 12, [](int x, int y) { return Rgb{x * 16, y * 20, (x * y) % 256}; });
}

// The index is different for each pixel, from 0 to 15 * 16 + 11 = 251, so a change to the table or
// to the indices would show in a comparison.
ImageBlock Colour8()
{
    std::vector<Rgb> table;
    for (int i = 0; i < 256; ++i) table.push_back({i, 255 - i, (i * 7) % 256});
    return MakeDibIndexed(16, 12, 8, table, [](int x, int y) { return (x * 16 + y) % 256; });
}

// Uses the 16 indices in diagonal stripes, so the whole table counts.
ImageBlock Colour4()
{
    return MakeDibIndexed(16, 12, 4, ColourTable16(), [](int x, int y) { return (x + y) % 16; });
}

// Writes the stored choices in the order the form's three groups use: colour count, method,
// palette. Call it before the form's Setup, which reads them.
void Remember(int count, int method, int palette)
{
    CResumeDialog memory;
    memory.AddInt(count);
    memory.AddInt(method);
    memory.AddInt(palette);
    memory.Save("Dither");
}

// Load returns 0 on success; otherwise the list is empty, which tests use to show that nothing was
// stored.
QList<int> Remembered()
{
    CResumeDialog memory;
    if (memory.Load("Dither") != 0) return {};
    return {memory.GetInt(0), memory.GetInt(1), memory.GetInt(2)};
}

} // namespace

// Follows the choices of the colour reduction dialog from the stored indices to the converted
// picture. Setup combines what was remembered with what the picture's depth allows; OK converts
// the picture and stores the indices again. The tests work the form directly or let the menu
// command open it under a handler given to the fixture. Picture and stored choices are both
// checked, since a cancelled dialog must leave each alone.
class TDitherFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup() { f_.Cleanup(); }

    void eightBitPictureCannotChoose256Colours()
    {
        // Index 0 is 256 colours, which an 8-bit picture cannot pick, so the form moves on to
        // index 1. The remembered method, also 1, is still valid and is kept.
        Remember(0, 1, 0);
        TDitherForm form(&f_.Main());
        form.Setup(f_.Make(Colour8()));
        QCOMPARE(form.RadioGroup1->ItemIndex(), 1);
        QVERIFY(!form.RadioGroup1->ItemEnabled(0));
        QVERIFY(form.RadioGroup1->ItemEnabled(1) && form.RadioGroup1->ItemEnabled(2));
        QVERIFY(form.RadioGroup2->isEnabled() && form.RadioGroup3->isEnabled());
        QCOMPARE(form.RadioGroup2->ItemIndex(), 1);
    }

    void fourBitPictureKeepsOnlyBlackAndWhite()
    {
        // The remembered 16 colours are no reduction for a 4-bit picture, so only index 2, black
        // and white, is left, and with it the method and palette groups are off.
        Remember(1, 0, 1);
        TMDIChild* child = f_.Make(Colour4());
        TDitherForm form(&f_.Main());
        form.Setup(child);
        QCOMPARE(form.RadioGroup1->ItemIndex(), 2);
        QVERIFY(!form.RadioGroup1->ItemEnabled(0) && !form.RadioGroup1->ItemEnabled(1));
        QVERIFY(!form.RadioGroup2->isEnabled() && !form.RadioGroup3->isEnabled());
        form.bOKClick();
        QCOMPARE(child->bitDepth, 1);
        QCOMPARE(child->UndoCount(), 1);
    }

    void onePictureBitLeavesNothingToChoose()
    {
        TDitherForm form(&f_.Main());
        // At one bit per pixel there is nothing below to reduce to, so the count group is off as
        // well.
        form.Setup(f_.Make(MakeDibIndexed(8, 8, 1, {Gray(0), Gray(255)}, [](int x, int) { return x % 2; })));
        QVERIFY(!form.RadioGroup1->isEnabled() && !form.RadioGroup2->isEnabled() && !form.RadioGroup3->isEnabled());
    }

    void blackAndWhiteSwitchesTheOtherGroupsOff()
    {
        Remember(2, 0, 0);
        TDitherForm form(&f_.Main());
        form.Setup(f_.Make(Colour24()));
        QVERIFY(!form.RadioGroup2->isEnabled()); // the remembered choice already counts
        // click() sends the signals of a user's choice, and those switch the other groups on and
        // off.
        form.RadioGroup1->Button(0)->click();    // as the user's choice
        QVERIFY(form.RadioGroup2->isEnabled() && form.RadioGroup3->isEnabled());
        form.RadioGroup1->Button(2)->click();
        QVERIFY(!form.RadioGroup2->isEnabled() && !form.RadioGroup3->isEnabled());
    }

    void choicesGiveTheKitArgumentsAndAreRemembered_data()
    {
        // The last three columns are the arguments the kit must get. Count 0, 1, 2 becomes 8, 4, 1
        // bits; fixed equals the palette index; diffusion is the reverse of the method index, so
        // method 0 gives 1 and method 1 gives 0.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("palette");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("fixed");
        QTest::addColumn<int>("diffusion");
        QTest::newRow("256 diffused optimised") << 0 << 0 << 0 << 8 << 0 << 1;
        QTest::newRow("16 nearest fixed") << 1 << 1 << 1 << 4 << 1 << 0;
        QTest::newRow("black and white") << 2 << 0 << 1 << 1 << 1 << 1;
    }
    void choicesGiveTheKitArgumentsAndAreRemembered()
    {
        QFETCH(int, count);
        QFETCH(int, method);
        QFETCH(int, palette);
        QFETCH(int, bits);
        QFETCH(int, fixed);
        QFETCH(int, diffusion);
        TMDIChild* child = f_.Make(Colour24());
        // The handler must be set before the command runs, because the command opens its dialog
        // modally. The cast to a reference throws if some other dialog comes up.
        f_.Drive([&](QDialog& dialog) {
            auto& form = dynamic_cast<TDitherForm&>(dialog);
            form.RadioGroup1->SetItemIndex(count);
            form.RadioGroup2->SetItemIndex(method);
            form.RadioGroup3->SetItemIndex(palette);
            form.bOKClick();
            return dialog.result();
        });
        colour_commands::mDitherClick(f_.Main());
        QCOMPARE(f_.Shown(), 1);
        QCOMPARE(child->bitDepth, bits);
        // The reference is converted from a freshly built picture, as the window's own has been
        // replaced by now.
        QVERIFY(SamePixels(child->picture, ImgKitConvertColor(Colour24(), bits, fixed, diffusion, "", "")));
        QCOMPARE(child->UndoCount(), 1);
        QCOMPARE(Remembered(), (QList<int>{count, method, palette}));

        // A second form on a new 24-bit picture, where each choice is allowed, must come up with
        // the indices just stored.
        TDitherForm again(&f_.Main());
        again.Setup(f_.Make(Colour24()));
        QCOMPARE(again.RadioGroup1->ItemIndex(), count);
        QCOMPARE(again.RadioGroup2->ItemIndex(), method);
        QCOMPARE(again.RadioGroup3->ItemIndex(), palette);
    }

    void cancelChangesNothing()
    {
        TMDIChild* child = f_.Make(Colour24());
        f_.Drive([](QDialog& dialog) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return dialog.result();
        });
        colour_commands::mDitherClick(f_.Main());
        QVERIFY(SamePixels(child->picture, Colour24()));
        QCOMPARE(child->UndoCount(), 0);
        // Cancel stores nothing either; the list is empty because no earlier choice was saved in
        // this test.
        QVERIFY(Remembered().isEmpty());
    }

    void quick256ColoursOnlyFromSixteenBits()
    {
        // The button does nothing for a picture that already has 8 bits: no undo step and no
        // stored choice.
        TMDIChild* eight = f_.Make(Colour8());
        colour_commands::tb15Click(f_.Main());
        QVERIFY(SamePixels(eight->picture, Colour8()));
        QCOMPARE(eight->UndoCount(), 0);
        QVERIFY(Remembered().isEmpty());

        // The new window becomes the one the command works on, although the first is still there.
        TMDIChild* full = f_.Make(Colour24());
        colour_commands::tb15Click(f_.Main());
        QCOMPARE(f_.Shown(), 0);
        QCOMPARE(full->bitDepth, 8);
        QVERIFY(SamePixels(full->picture, ImgKitConvertColor(Colour24(), 8, 1, 1, "", "")));
        // The button converts without a dialog but stores its choice like one: 256 colours,
        // diffusion, fixed palette. That matches the arguments 8, 1, 1 above.
        QCOMPARE(Remembered(), (QList<int>{0, 0, 1}));
    }

private:
    UiFixture f_;
};

QTEST_MAIN(TDitherFormTest)
#include "TDitherForm_test.moc"
