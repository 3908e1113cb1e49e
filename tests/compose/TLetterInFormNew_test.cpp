// The direct text tool: the font list and its preselection, the text heights, white drawn as
// 254, the five modes through OK, text dragged off the picture, and the panel picture.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "widgets/PictureButton.h"
#include "compose/TLetterInFormNew.h"
#include "compose/letter_layout.h"
#include "compose/text_render.h"
#include "tests/support/ui_fixture.h"

// Exercises the tool that draws text straight onto a picture. Setup ties the form to a child and
// prepares the preview; text, colour, mode and offset are then set on the form, and bOKClick draws
// them into the child's picture. The tests read the preview for what is shown and the child's
// pixels and undo count for what was drawn. Two tests go through the "LetterIn" command, which
// opens the same form.
class TLetterInFormNewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup() { f_.Cleanup(); }

    void fontListAndDefaults()
    {
        TMDIChild* child = f_.Make(MakeDib24(100, 100, Gray(128)));
        TLetterInFormNew form(&f_.Main());
        form.Setup(child);
        const QStringList families = JapaneseFontFamilies();
        QVERIFY(!families.isEmpty());
        // A leading '@' marks the vertical-writing variant of a font on Windows; such names must
        // not be offered.
        for (const QString& f : families) QVERIFY(!f.startsWith(QLatin1Char('@')));
        // Compared after ResolveFontFamily, so the check is on the family the design name resolves
        // to and not on the name itself.
        QCOMPARE(form.cbFontName->currentText(), ResolveFontFamily(QStringLiteral("ＭＳ Ｐゴシック")));
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("標準"));
        QCOMPARE(form.Mode(), int(kLetterNormal));
        QVERIFY(form.minimumWidth() >= f_.Main().width());
        // Shown at full size: the floor of 28 pixels, not 3.
        QCOMPARE(form.PreviewSize(), QSize(100, 100));
        // Preview and picture are both 100 x 100, so the two heights agree and meet the same
        // floor.
        QCOMPARE(form.PreviewTextHeight(), 28);
        QCOMPARE(form.FullTextHeight(), 28);
    }

    void whiteTextIsDrawnAs254()
    {
        TMDIChild* child = f_.Make(MakeDib24(120, 80, Gray(0)));
        TLetterInFormNew form(&f_.Main());
        form.Setup(child);
        form.SetTextColour(0xFFFFFF);
        // Full blocks leave solid areas, so the exact text value appears and not just blended edge
        // pixels.
        form.Edit1->setText(QStringLiteral("■■"));
        bool found = false;
        const ImageBlock& shown = form.PreviewPicture();
        // The base is 0 throughout, so a pixel of 254 must come from the text. The far corner
        // checked afterwards shows that the preview was not simply filled.
        for (int y = 0; y < shown.Height() && !found; ++y)
            for (int x = 0; x < shown.Width() && !found; ++x) found = PixelAt(shown, x, y) == Gray(254);
        QVERIFY(found);
        QVERIFY(PixelAt(shown, 119, 79) == Gray(0));
    }

    // Qt Test runs the test of the same name once for each row, with a fresh init and cleanup
    // around each run.
    void okDrawsInEveryModeAsOneUndoStep_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("expected");            // the value of a covered pixel of a grey 90 picture, red text
        QTest::newRow("normal") << 0 << 0;            // green of the text
        QTest::newRow("translucent") << 1 << 30;      // (90 + 2 * 0) / 3
        QTest::newRow("invert") << 2 << 165;          // 255 - 90
        QTest::newRow("coloured invert") << 3 << 110; // (2 * 165 + 0) / 3
        QTest::newRow("shadowed") << 4 << 0;
    }
    void okDrawsInEveryModeAsOneUndoStep()
    {
        QFETCH(int, mode);
        QFETCH(int, expected);
        TMDIChild* child = f_.Make(MakeDib24(200, 150, Gray(90)));
        f_.Drive([mode](QDialog& dialog) {
            auto& form = static_cast<TLetterInFormNew&>(dialog);
            // The low byte is red, so the text has green 0; that is why the expected values are
            // given for the green channel.
            form.SetTextColour(0x0000FF);
            form.Edit1->setText(QStringLiteral("■"));
            form.SetMode(mode);
            form.bOKClick();
            return form.result();
        });
        f_.Main().RunCommand(QStringLiteral("LetterIn"));
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("LetterInFormNew")});
        QCOMPARE(child->UndoCount(), 1);
        // Only the top left 60 x 60 pixels are searched, where text lands when its offset has not
        // been changed.
        int covered = 0, shadowed = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                const Rgb p = PixelAt(child->picture, x, y);
                // In translucent mode a covered pixel is (200, 30, 30): red is (90 + 2 * 255) / 3
                // = 200. Comparing the whole pixel with the base keeps untouched pixels out of the
                // count.
                if (p.g == expected && p != Gray(90)) ++covered;
                // Half of the base value, 90 / 2 = 45, is what the shadow leaves beside the text.
                if (p == Gray(45)) ++shadowed;
            }
        QVERIFY(covered > 20);
        // Checked both ways: mode 4 must have a shadow and the other four must have none.
        QCOMPARE(shadowed > 0, mode == 4);
    }

    void textDraggedOffThePictureChangesNothing()
    {
        TMDIChild* child = f_.Make(MakeDib24(80, 60, Gray(90)));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        TLetterInFormNew form(&f_.Main());
        form.Setup(child);
        form.Edit1->setText(QStringLiteral("文字"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mousePress(form.PreviewImage, Qt::LeftButton, {}, QPoint(10, 10));
        // The offset is the way the pointer went: from x = 10 to x = 60 gives 50, with y
        // unchanged.
        QTest::mouseMove(form.PreviewImage, QPoint(60, 10));
        QTest::mouseRelease(form.PreviewImage, Qt::LeftButton, {}, QPoint(60, 10));
        QCOMPARE(form.TextOffset(), QPoint(50, 0));
        // Far beyond the left edge of an 80 pixel wide picture, so none of the two characters can
        // touch it.
        form.SetTextOffset(QPoint(-5000, 20));
        form.bOKClick();
        QVERIFY(SamePixels(child->picture, original));
        // An OK that draws nothing visible is still one undo step.
        QCOMPARE(child->UndoCount(), 1);
    }

    void hugeTextIsClippedToThePicture()
    {
        TMDIChild* child = f_.Make(MakeDib24(64, 48, Gray(90)));
        TLetterInFormNew form(&f_.Main());
        form.Setup(child);
        form.ComboBox1->setCurrentIndex(0); // +500%
        // 5000 characters at the largest setting need far more room than 64 x 48. The picture must
        // keep its size and still receive the part that falls inside it.
        form.Edit1->setText(QString(5000, QChar(0x6F22)));
        form.bOKClick();
        QCOMPARE(child->picture.Width(), 64);
        QVERIFY(!SamePixels(child->picture, MakeDib24(64, 48, Gray(90))));
    }

    void panelPictureOpensTheToolOnAFullColourPicture()
    {
        // Starts from 8 bits so that the change to 24 bits made by the command can be seen; no OK
        // is driven here.
        TMDIChild* child = f_.Make(MakeDib8Gray(30, 20, [](int x, int) { return x; }));
        f_.Main().RunCommand(QStringLiteral("LetterIn"));
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("LetterInFormNew")});
        QCOMPARE(child->bitDepth, 24);
        // Confirms that the main window has a panel button of this name; the command itself was
        // run by name above.
        QVERIFY(f_.Main().PanelButton(QStringLiteral("Image7")));
    }

private:
    UiFixture f_;
};

QTEST_MAIN(TLetterInFormNewTest)
#include "TLetterInFormNew_test.moc"
