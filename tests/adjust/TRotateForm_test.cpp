// Quarter turns and flips: the code each quick button runs, the window that waits for a choice,
// and the image window fitted to the turned picture.

#include <QAbstractButton>
#include <QAction>
#include <QTest>

#include "adjust/TRotateForm.h"
#include "adjust/colour_commands.h"
#include "widgets/PictureButton.h"
#include "widgets/RadioGroup.h"
#include "tests/support/ui_fixture.h"

namespace {

// 2 wide, 3 high, every pixel its own colour.
ImageBlock TwoByThree()
{
    // Red is 10 or 110 by column, green 20, 80 or 140 by row, so the six pixels differ and each
    // turn or flip gives a result of its own. The unequal sides also reveal a quarter turn by the
    // size.
    return MakeDib24(2, 3, [](int x, int y) { return Rgb{10 + 100 * x, 20 + 60 * y, 5}; });
}

} // namespace

class TRotateFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup() { f_.Cleanup(); }

    // Pairs the name of each button with the rotation code it must run: 0 is the half turn, 1
    // left, 2 right, 3 upside down and 4 mirrored. The numbers on the tb buttons do not follow the
    // codes.
    void quickButtonsRunTheirCodes_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<int>("code");
        QTest::newRow("tb01 left") << "tb01" << 1;
        QTest::newRow("tb02 right") << "tb02" << 2;
        QTest::newRow("tb03 180") << "tb03" << 0;
        QTest::newRow("tb04 mirror") << "tb04" << 4;
        QTest::newRow("tb05 upside down") << "tb05" << 3;
        QTest::newRow("Image27 left") << "Image27" << 1;
        QTest::newRow("Image26 right") << "Image26" << 2;
        QTest::newRow("Image23 mirror") << "Image23" << 4;
        QTest::newRow("Image24 upside down") << "Image24" << 3;
    }
    void quickButtonsRunTheirCodes()
    {
        QFETCH(QString, sender);
        QFETCH(int, code);
        TMDIChild* child = f_.Make(TwoByThree());
        // The names belong to two groups of buttons, so the panel is searched when the toolbar has
        // no match. The check after it stops a misspelt name, which would otherwise reach the
        // command as a null sender.
        QObject* button = f_.Main().ToolButton(sender);
        if (!button) button = f_.Main().PanelButton(sender);
        QVERIFY(button);
        // One handler serves all the buttons and picks the code from the sender, so the right
        // object has to be passed, not just any.
        colour_commands::tb01Click(f_.Main(), button);
        const ImageBlock expected = ImgKitRotation(TwoByThree(), "", "", code);
        QVERIFY(SamePixels(child->picture, expected));
        // For codes 1 and 2 the 2 x 3 picture becomes 3 x 2. The child's own width and height
        // fields must follow the picture.
        QCOMPARE(child->pictureWidth, expected.Width());
        QCOMPARE(child->pictureHeight, expected.Height());
        QCOMPARE(child->UndoCount(), 1);
        QCOMPARE(f_.Shown(), 0);
    }

    // Checks the two flips pixel by pixel instead of through ImgKitRotation. The table test above
    // takes its expected pictures from that function, so it could not notice if codes 3 and 4 were
    // swapped inside it.
    void tb04MirrorsAndTb05TurnsUpsideDown()
    {
        // Worked by hand: the window lists "上下反転" before "左右反転", the buttons do not.
        const ImageBlock original = TwoByThree();
        TMDIChild* child = f_.Make(TwoByThree());
        colour_commands::tb01Click(f_.Main(), f_.Main().ToolButton(QStringLiteral("tb04")));
        for (int y = 0; y < 3; ++y) {
            QCOMPARE(PixelAt(child->picture, 0, y), PixelAt(original, 1, y));
            QCOMPARE(PixelAt(child->picture, 1, y), PixelAt(original, 0, y));
        }
        // The picture is put back directly, so the second flip starts from the original and not
        // from the mirrored one.
        child->picture = TwoByThree();
        colour_commands::tb01Click(f_.Main(), f_.Main().ToolButton(QStringLiteral("tb05")));
        // Rows 0 and 2 change places. Row 1 is the middle of three and is left out, as it would
        // look the same either way.
        for (int x = 0; x < 2; ++x) {
            QCOMPARE(PixelAt(child->picture, x, 0), PixelAt(original, x, 2));
            QCOMPARE(PixelAt(child->picture, x, 2), PixelAt(original, x, 0));
        }
    }

    void anotherSenderRotatesNothing()
    {
        TMDIChild* child = f_.Make(TwoByThree());
        // A null sender and two existing buttons without a code of their own must all be ignored.
        // No undo step may appear either, as it would restore an identical picture.
        colour_commands::tb01Click(f_.Main(), nullptr);
        colour_commands::tb01Click(f_.Main(), f_.Main().PanelButton(QStringLiteral("Image25")));
        colour_commands::tb01Click(f_.Main(), f_.Main().ToolButton(QStringLiteral("tb06")));
        QVERIFY(SamePixels(child->picture, TwoByThree()));
        QCOMPARE(child->UndoCount(), 0);
    }

    void turnFitsTheImageWindow()
    {
        TMDIChild* child = f_.Make(MakeDib24(120, 40, Gray(80)));
        const QSize before = child->DisplaySize();
        colour_commands::tb01Click(f_.Main(), f_.Main().PanelButton(QStringLiteral("Image26")));
        // The image window has to take the turned shape: its width and height are exchanged. The
        // picture is 120 x 40, so a window that kept its size would be noticed.
        QCOMPARE(child->DisplaySize(), before.transposed());
        QCOMPARE(child->bitDepth, 24);
    }

    void okWithoutAChoiceKeepsTheWindowOpen()
    {
        TMDIChild* child = f_.Make(TwoByThree());
        TRotateForm form(&f_.Main());
        form.Setup(child);
        QCOMPARE(form.windowTitle(), QStringLiteral("回転／反転"));
        // An index of -1 means that nothing is chosen. The window opens like this on purpose of
        // the check below, where neither a click on OK nor Enter may close it.
        QCOMPARE(form.RadioGroup->ItemIndex(), -1);
        form.show();
        QTest::mouseClick(form.findChild<QAbstractButton*>(QStringLiteral("bOK")), Qt::LeftButton);
        QTest::keyClick(&form, Qt::Key_Return);
        QVERIFY(form.isVisible());
        QVERIFY(SamePixels(child->picture, TwoByThree()));
        QCOMPARE(child->UndoCount(), 0);

        // The index is used as the rotation code, here 2 for a right turn. So the order of the
        // entries in the window matters: moving one would change what it does.
        form.RadioGroup->SetItemIndex(2);
        QTest::keyClick(&form, Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(SamePixels(child->picture, ImgKitRotation(TwoByThree(), "", "", 2)));
        QCOMPARE(child->UndoCount(), 1);
    }

    void rotateCommandShowsTheWindowAndCancelChangesNothing()
    {
        TMDIChild* child = f_.Make(TwoByThree());
        f_.Drive([](QDialog& dialog) {
            dialog.reject();
            return dialog.result();
        });
        colour_commands::mRotateClick(f_.Main());
        QCOMPARE(f_.Shown(), 1);
        QCOMPARE(child->UndoCount(), 0);

        // Replaces the cancelling driver. Index 0 is now a valid choice, the half turn, and must
        // not be taken for "nothing chosen".
        f_.Drive([](QDialog& dialog) {
            auto& form = dynamic_cast<TRotateForm&>(dialog);
            form.RadioGroup->SetItemIndex(0);
            form.bOKClick();
            return dialog.result();
        });
        colour_commands::mRotateClick(f_.Main());
        QVERIFY(SamePixels(child->picture, ImgKitRotation(TwoByThree(), "", "", 0)));
        QCOMPARE(child->UndoCount(), 1);
        // The panel must be usable again once the command has ended.
        QVERIFY(f_.Main().Panel4->isEnabled());
    }

private:
    UiFixture f_;
};

QTEST_MAIN(TRotateFormTest)
#include "TRotateForm_test.moc"
