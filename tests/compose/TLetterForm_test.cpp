// The text-image generator: its memory, the margins of preview and result, the styles the font
// chooser gives, and the two commands that use it.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "compose/TGouseiForm.h"
#include "compose/TLetterForm.h"
#include "widgets/colour_choice.h"
#include "tests/support/ui_fixture.h"

// Takes the text generator from its remembered values to the finished image. FormShow fills the
// controls from memory, the edit field and font chooser change them, Button1Click accepts and
// stores, and TakeTextImage hands over the result. The last two tests run the commands instead:
// "TextImg" puts the image in a new window, "mLetter" passes it on to the composite window.
class TLetterFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup()
    {
        // The choosers are set through free functions outside the fixture, so a replacement
        // installed by one test would still answer in the next unless it is cleared here.
        SetFontChooser({});
        SetColourChooser({});
        f_.Cleanup();
    }

    void designValuesAndMarginsOfPreviewAndResult()
    {
        TLetterForm form(&f_.Main());
        // The form is never shown in this test, so the step that loads its values is called by
        // hand.
        form.FormShow();
        QCOMPARE(form.StaticText1->text(), QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(form.StaticText2->text(), QStringLiteral("20"));
        QVERIFY(form.CheckBox1->isChecked());
        form.Edit1->setText(QStringLiteral("文字ABC"));
        // Measured with the form's own font, so the expected sizes hold whichever font the system
        // supplies.
        const LetterExtent e = MeasureLetters(form.CurrentFont(), QStringLiteral("文字ABC"));
        QCOMPARE(form.Image->size(), QSize(20 + e.width, 20 + e.height));
        form.CheckBox1->setChecked(false);
        form.Button1Click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const ImageBlock image = form.TakeTextImage();
        // The result has twice the margin of the preview: letters measuring 100 x 24 give a
        // preview of 120 x 44 and a result of 140 x 64.
        QCOMPARE(image.Width(), 40 + e.width);
        QCOMPARE(image.Height(), 40 + e.height);
        QVERIFY(!form.AntiAliased());
        // The empty third field is the style text of a plain font; 0 and 16777215 (0xFFFFFF) are
        // black text on a white ground.
        QCOMPARE(Memory("Letter"), QStringLiteral("ＭＳ Ｐゴシック,20,,0,16777215,10,文字ABC,0,128,0"));
    }

    void storedBoldComesBackWithItsStyleText()
    {
        // The style is stored as its display text, so bold has to be recovered from "<太>". 65280
        // is 0x00FF00, which gives a background with green 255 and red 0.
        SetMemory("Letter", "IPAGothic,30,<太>,255,65280,4,abc,1,128,1");
        TLetterForm form(&f_.Main());
        form.FormShow();
        QCOMPARE(form.StaticText3->text(), QStringLiteral("<太>"));
        QVERIFY(form.CurrentFont().bold);
        QVERIFY(!form.CurrentFont().italic);
        QCOMPARE(form.Edit1->text(), QStringLiteral("abc"));
        QCOMPARE(form.TextColour(), 255u);
        QCOMPARE(form.Colours().backGreen, 255);
        QCOMPARE(form.Colours().backRed, 0);
    }

    void onlyBoldAndItalicAreStyles()
    {
        TLetterForm form(&f_.Main());
        QFont font(QStringLiteral("IPAGothic"), 12);
        font.setBold(true);
        font.setItalic(true);
        form.ApplyFont(font);
        QCOMPARE(form.StaticText3->text(), QStringLiteral("<斜><太>"));
        QCOMPARE(form.StaticText2->text(), QStringLiteral("12"));
        font.setUnderline(true);
        // The font is still bold and italic, but with the underline added no style is kept: the
        // text goes empty and bold is dropped too.
        form.ApplyFont(font);
        QCOMPARE(form.StaticText3->text(), QString());
        QVERIFY(!form.CurrentFont().bold);
        // Replaces the font dialog: the new font is written through the reference, and true stands
        // for a confirmed choice.
        SetFontChooser([](QWidget*, QFont& f) {
            f = QFont(QStringLiteral("IPAPGothic"), 40);
            f.setItalic(true);
            return true;
        });
        form.SpeedButton1Click();
        QCOMPARE(form.StaticText1->text(), QStringLiteral("IPAPGothic"));
        QCOMPARE(form.StaticText3->text(), QStringLiteral("<斜>"));
    }

    void textImageCommandOpensANewWindow()
    {
        f_.Drive([](QDialog& dialog) {
            auto& form = static_cast<TLetterForm&>(dialog);
            form.FormShow();
            form.Edit1->setText(QStringLiteral("新規"));
            form.Button1Click();
            return form.result();
        });
        f_.Main().RunCommand(QStringLiteral("TextImg"));
        // No window was open before the command, so the single child is the one it made.
        QCOMPARE(f_.Main().Children().size(), 1);
        QCOMPARE(f_.Main().ActiveChild()->Caption(), QStringLiteral("新規画像"));
        QCOMPARE(f_.Main().ActiveChild()->bitDepth, 24);
    }

    void letterCommandPastesTheTextWithItsColours()
    {
        TMDIChild* child = f_.Make(MakeDib24(300, 200, Rgb{0, 0, 255}));
        SetMemory("Gousei", "0,0,1,1");
        // The command opens two dialogs in turn and both arrive here; the cast tells the text
        // generator from the composite window that follows it.
        f_.Drive([](QDialog& dialog) {
            if (auto* letters = qobject_cast<TLetterForm*>(&dialog)) {
                letters->FormShow();
                letters->Edit1->setText(QStringLiteral("字"));
                letters->Button1Click();
                return letters->result();
            }
            auto& paste = static_cast<TGouseiForm&>(dialog);
            // Without the key check box the paste is refused, and the undo count below then fails.
            if (!paste.CheckBox->isChecked()) return int(QDialog::Rejected); // the text's soft edges
            paste.bOKClick();
            return paste.result();
        });
        f_.Main().RunCommand(QStringLiteral("mLetter"));
        QCOMPARE(f_.ShownNames(), (QStringList{QStringLiteral("LetterForm"), QStringLiteral("GouseiForm")}));
        QCOMPARE(child->UndoCount(), 1);
        QCOMPARE(PixelAt(child->picture, 2, 2), (Rgb{0, 0, 255})); // the white margin keyed out
        bool dark = false;
        // The blue ground and white both have a blue value of 255, so a value under 100 can only
        // come from the black strokes. The search stops at the first such pixel.
        for (int y = 0; y < 80 && !dark; ++y)
            for (int x = 0; x < 80 && !dark; ++x) dark = PixelAt(child->picture, x, y).b < 100;
        QVERIFY(dark); // the black text went in
    }

private:
    UiFixture f_;
};

QTEST_MAIN(TLetterFormTest)
#include "TLetterForm_test.moc"
