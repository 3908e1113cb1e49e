// The outer-frame window and its command: the sizes it shows, OK as one undo step with the
// picture at its offset, the remembered choice, widths and colour, Cancel, and refused sizes.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "effects/TSotowaku.h"
#include "widgets/colour_choice.h"
#include "effects/effects_commands.h"
#include "tests/support/ui_fixture.h"

namespace {

// Checks the outer-frame window from typed widths to finished picture: Prepare binds it to an
// image window and loads the "Border" memory string, edits update the size labels at once, and OK
// builds the framed picture, records one undo step and saves the choice. Pixels encode their own
// coordinates, so comparing a few of them shows where the picture landed inside the frame. Most
// tests use the window directly; the last goes through the command, with a handler standing in for
// the user.
ImageBlock Numbered(int w, int h)
{
    return MakeDib24(w, h, [](int x, int y) { return Rgb{x % 256, y % 256, (x * y) % 256}; });
}

} // namespace

class TSotowakuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { bed_.Init(); }
    void cleanup()
    {
        // The colour chooser outlives a single window, so it is reset here; otherwise one test's
        // replacement would answer in the next.
        SetColourChooser({});
        bed_.Cleanup();
    }

    void firstUseIsOneWidthOfZeroInWhite()
    {
        TMDIChild* child = bed_.Make(Numbered(100, 80));
        TSotowaku form(&bed_.Main());
        form.Prepare(child);
        QCOMPARE(form.windowTitle(), QStringLiteral("外枠作成"));
        QVERIFY(form.RadioButton1->isChecked());
        for (QLineEdit* e : {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5})
            QCOMPARE(e->text(), QStringLiteral("0"));
        QVERIFY(form.Edit1->isEnabled());
        // With one common width chosen, the separate widths are locked, and choosing RadioButton2
        // reverses this.
        QVERIFY(!form.Edit2->isEnabled());
        QCOMPARE(form.BorderColour(), 0xFFFFFFu);
        QCOMPARE(form.StaticText2->text(), QStringLiteral("100"));
        QCOMPARE(form.StaticText3->text(), QStringLiteral("80"));
        QCOMPARE(form.StaticText4->text(), QStringLiteral("100"));
        form.Edit1->setText(QStringLiteral("12"));
        // The common width counts on both sides: 100 + 2 * 12 = 124 wide and 80 + 2 * 12 = 104
        // high.
        QCOMPARE(form.StaticText4->text(), QStringLiteral("124"));
        QCOMPARE(form.StaticText5->text(), QStringLiteral("104"));
    }

    void separateWidthsPutThePictureAtItsOffset()
    {
        TMDIChild* child = bed_.Make(Numbered(100, 100));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        TSotowaku form(&bed_.Main());
        form.Prepare(child);
        form.RadioButton2->setChecked(true);
        QVERIFY(!form.Edit1->isEnabled());
        QVERIFY(form.Edit4->isEnabled());
        // Edit2 is the top width and Edit5 the right one, so 100 by 100 becomes 130 by 110 with
        // the picture at (0, 10).
        form.Edit2->setText(QStringLiteral("10"));
        form.Edit5->setText(QStringLiteral("30"));
        QCOMPARE(form.StaticText4->text(), QStringLiteral("130"));
        QCOMPARE(form.StaticText5->text(), QStringLiteral("110"));
        // Must be installed before the click below, which asks the chooser for the colour;
        // returning true accepts the value written through the reference.
        SetColourChooser([](QWidget*, std::uint32_t& colour) {
            colour = 0x336699;
            return true;
        });
        form.SpeedButton1->click();
        // Return inside an edit field confirms the window just as the OK button does.
        QTest::keyClick(form.Edit2, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(child->picture.Width(), 130);
        QCOMPARE(child->picture.Height(), 110);
        QCOMPARE(child->pictureWidth, 130);
        QCOMPARE(PixelAt(child->picture, 0, 10), PixelAt(original, 0, 0));
        // The last source pixel moves down by the top width alone: (99, 99) to (99, 109).
        QCOMPARE(PixelAt(child->picture, 99, 109), PixelAt(original, 99, 99));
        // x = 120 lies in the right border, columns 100 to 129. Red is the low byte of the colour
        // number, so 0x336699 reads as 99, 66, 33.
        QCOMPARE(PixelAt(child->picture, 120, 50), (Rgb{0x99, 0x66, 0x33}));
        QCOMPARE(child->UndoCount(), 1);
        // The progress bar's range is the height of the new picture, 100 + 10, not that of the old
        // one.
        QCOMPARE(bed_.Bar().maximum(), 110);
        // Order: separate widths chosen, the common width, then top, bottom, left, right, and the
        // colour as a decimal number.
        QCOMPARE(Memory("Border"), QStringLiteral("1,0,10,0,0,30,%1").arg(0x336699));
        // Undo has to bring back the old size together with the pixels.
        child->UndoLast();
        QVERIFY(SamePixels(child->picture, original));
    }

    void rememberedValuesComeBack()
    {
        SetMemory("Border", "1,4,1,2,3,x,255");
        TMDIChild* child = bed_.Make(Numbered(20, 10));
        TSotowaku form(&bed_.Main());
        form.Prepare(child);
        QVERIFY(form.RadioButton2->isChecked());
        QCOMPARE(form.Edit1->text(), QStringLiteral("4"));
        // Text that is not a number is kept and shown as it was saved; it counts as 0 when the
        // size is worked out.
        QCOMPARE(form.Edit5->text(), QStringLiteral("x"));
        QCOMPARE(form.BorderColour(), 255u);
        // "x" counts as 0: 20 + 3 + 0 by 10 + 1 + 2.
        QCOMPARE(form.StaticText4->text(), QStringLiteral("23"));
        QCOMPARE(form.StaticText5->text(), QStringLiteral("13"));
        form.Button1->click();
        QCOMPARE(child->picture.Width(), 23);
        // The picture starts at left 3, top 1. A fresh Numbered picture serves as reference
        // because OK has replaced the child's own.
        QCOMPARE(PixelAt(child->picture, 3, 1), PixelAt(Numbered(20, 10), 0, 0));
    }

    void zeroWidthsCopyTheLastPictureAsOneUndoStep()
    {
        TMDIChild* child = bed_.Make(Numbered(30, 20));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        TSotowaku form(&bed_.Main());
        form.Prepare(child);
        form.Button1->click();
        QVERIFY(SamePixels(child->picture, original));
        // OK with no border still counts as an edit, so the user gets an undo step although no
        // pixel changed.
        QCOMPARE(child->UndoCount(), 1);
        // White is saved in decimal: 0xFFFFFF is 16777215.
        QCOMPARE(Memory("Border"), QStringLiteral("0,0,0,0,0,0,16777215"));
    }

    void aSizeBelowOnePixelCannotBeConfirmed()
    {
        TMDIChild* child = bed_.Make(Numbered(30, 20));
        TSotowaku form(&bed_.Main());
        form.Prepare(child);
        // Negative widths trim the picture: 30 - 20 = 10 wide, but 20 - 20 = 0 high, which is
        // below the least size of one pixel.
        form.Edit1->setText(QStringLiteral("-10"));
        QCOMPARE(form.StaticText5->text(), QStringLiteral("0"));
        QVERIFY(!form.Button1->isEnabled());
        // Return must obey the same limit as the disabled button, or the keyboard would get round
        // it.
        QTest::keyClick(form.Edit1, Qt::Key_Return);
        QCOMPARE(child->picture.Height(), 20);
        QCOMPARE(child->UndoCount(), 0);
        form.Edit1->setText(QStringLiteral("-9")); // 12 x 2 is fine
        QVERIFY(form.Button1->isEnabled());
        form.Button1->click();
        QCOMPARE(child->picture.Width(), 12);
        QCOMPARE(child->picture.Height(), 2);
    }

    void cancelLeavesPictureUndoAndMemoryAlone()
    {
        TMDIChild* child = bed_.Make(Numbered(30, 20));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        TSotowaku form(&bed_.Main());
        form.Prepare(child);
        form.Edit1->setText(QStringLiteral("5"));
        QTest::keyClick(form.Edit1, Qt::Key_Escape);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(SamePixels(child->picture, original));
        QCOMPARE(child->UndoCount(), 0);
        // Cancel does not save even the typed 5, so the next window starts from the earlier
        // values.
        QCOMPARE(Memory("Border"), QString());
    }

    void commandShowsTheWindowAndConvertsPalettePictures()
    {
        // With no image window the command must return before opening a dialog, hence the count of
        // 0.
        effects_commands::mSotowakuClick(bed_.Main(), nullptr); // no image window
        QCOMPARE(bed_.Shown(), 0);
        TMDIChild* child = bed_.Make(MakeDib8Gray(30, 20, [](int x, int) { return x; }));
        // Set up before the command, because the handler has to be in place when the dialog opens;
        // its return value acts as the dialog's result.
        bed_.Drive([](QDialog& d) {
            // The cast is unchecked and relies on this command opening a TSotowaku and no other
            // dialog.
            auto& form = static_cast<TSotowaku&>(d);
            form.Edit1->setText(QStringLiteral("3"));
            form.Button1Click();
            return form.result();
        });
        effects_commands::mSotowakuClick(bed_.Main(), nullptr);
        QCOMPARE(bed_.Shown(), 1);
        // The 8-bit picture becomes 24-bit, so the border colour need not exist in its palette.
        QCOMPARE(child->picture.BitCount(), 24);
        QCOMPARE(child->picture.Width(), 36);
        QVERIFY(bed_.Main().Panel4->isEnabled());
    }

private:
    UiFixture bed_;
};

QTEST_MAIN(TSotowakuTest)
#include "TSotowaku_test.moc"
