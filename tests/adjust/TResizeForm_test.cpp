// The resize window, the high-quality and aspect commands: the field rules as a user types, the
// size limit and its message, the three methods on OK, Enter and Cancel.

#include <QLineEdit>
#include <QObject>
#include <QProgressBar>
#include <QTest>

#include "adjust/TResizeForm.h"
#include "adjust/filter_commands.h"
#include "adjust/resize.h"
#include "widgets/RadioGroup.h"
#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "tests/support/ui_fixture.h"

namespace {

// The remainders keep each channel within a byte. Neighbouring pixels differ, so resampling
// methods that weigh pixels differently give different results.
ImageBlock Texture(int w, int h)
{
    return MakeDib24(w, h, [](int x, int y) { return Rgb{(x * 5) % 256, (y * 7) % 256, (x * y) % 256}; });
}

// Sends real key presses, because the fields depend on each other while the user types. The form
// also sees the states in between: for "50" the field is first empty, then "5", then "50".
void Type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

class TResizeFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        child_ = f_.Make(Texture(1024, 768));
    }
    void cleanup() { f_.Cleanup(); }

    void fieldsFollowTyping()
    {
        TResizeForm form(&f_.Main());
        form.Setup(child_);
        QCOMPARE(form.Edit1->text(), QStringLiteral("1024"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("768"));
        QCOMPARE(form.Edit3->text(), QStringLiteral("100"));

        // 50 % of 1024 x 768 is 512 x 384.
        Type(form.Edit3, QStringLiteral("50"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("512"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("384"));

        // The height follows the original ratio: 1000 * 768 / 1024 = 750. The percentage is 1000 /
        // 1024 = 97.65625 and is shown unrounded.
        Type(form.Edit1, QStringLiteral("1000"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("750"));
        QCOMPARE(form.Edit3->text(), QStringLiteral("97.65625"));

        // The same rule from the other side: 384 * 1024 / 768 = 512. The percentage reads "50",
        // without trailing zeros.
        Type(form.Edit2, QStringLiteral("384"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("512"));
        QCOMPARE(form.Edit3->text(), QStringLiteral("50"));

        // A free ratio leaves the other side alone and clears the percentage.
        form.RadioGroup->SetItemIndex(1);
        Type(form.Edit1, QStringLiteral("300"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("384"));
        QCOMPARE(form.Edit3->text(), QString());
        // Typing a percentage keeps the ratio again.
        Type(form.Edit3, QStringLiteral("25"));
        // The sizes come from the original picture, not from the fields: 25 % of 1024 x 768 is 256
        // x 192, although the fields held 300 and 384 just before.
        QCOMPARE(form.RadioGroup->ItemIndex(), 0);
        QCOMPARE(form.Edit1->text(), QStringLiteral("256"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("192"));
    }

    void enterResizesAndCancelLeavesEverything()
    {
        const ImageBlock original = ImgKitCopy(child_->picture, "", "");
        {
            // The inner block ends the cancelled form before the second one is set up on the same
            // child.
            TResizeForm form(&f_.Main());
            form.Setup(child_);
            Type(form.Edit3, QStringLiteral("50"));
            QTest::keyClick(&form, Qt::Key_Escape);
            QCOMPARE(form.result(), int(QDialog::Rejected));
            QVERIFY(SamePixels(child_->picture, original));
            QCOMPARE(child_->UndoCount(), 0);
        }
        TResizeForm form(&f_.Main());
        form.Setup(child_);
        Type(form.Edit3, QStringLiteral("50"));
        QTest::keyClick(form.Edit3, Qt::Key_Return); // from inside the field, too
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(child_->picture.Width(), 512);
        QCOMPARE(child_->picture.Height(), 384);
        // The child keeps the width in a field of its own next to the picture, and the two must
        // agree after a resize.
        QCOMPARE(child_->pictureWidth, 512);
        QCOMPARE(child_->UndoCount(), 1);
    }

    void sizeLimit()
    {
        // 50 x 44 has the same ratio as 5000 x 4400, whose product is exactly 22,000,000. That
        // makes it possible to test the limit to the pixel.
        f_.SetPicture(child_, Texture(50, 44));
        TResizeForm form(&f_.Main());
        form.Setup(child_);
        form.RadioGroup->SetItemIndex(1);
        form.Edit1->setText(QStringLiteral("5000"));
        // 5000 * 4401 = 22,005,000 is the smallest height over the limit at this width. The ratio
        // was set free above, so the two fields keep the values given to them.
        form.Edit2->setText(QStringLiteral("4401"));
        form.bOKClick();
        // The fixture records a message as its text, a bar and the window title, so the title is
        // checked as well.
        QCOMPARE(f_.Messages(),
                 QStringList{QStringLiteral("画像サイズが大きすぎます（横×縦 2200万ピクセルまで）|Kumirona")});
        QCOMPARE(form.result(), 0); // still open
        QCOMPARE(child_->picture.Width(), 50);
        QCOMPARE(child_->UndoCount(), 0);

        // Exactly 22,000,000 pixels are allowed, so the limit is inclusive. The same form is used
        // again, which also shows that the refusal left it usable, and the message count stays at
        // 1.
        form.Edit2->setText(QStringLiteral("4400"));
        form.bOKClick();
        QCOMPARE(f_.Messages().size(), 1);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(child_->picture.Width(), 5000);
        QCOMPARE(child_->picture.Height(), 4400);
    }

    void emptyOrNonPositiveSizeDoesNothing()
    {
        TResizeForm form(&f_.Main());
        form.Setup(child_);
        form.RadioGroup->SetItemIndex(1);
        // Covers empty, zero, negative and unreadable text. The height keeps its valid 768, so the
        // width alone must stop the resize, and unlike the size limit it does so without a
        // message.
        for (const char* width : {"", "0", "-5", "abc"}) {
            form.Edit1->setText(QString::fromLatin1(width));
            form.bOKClick();
        }
        QCOMPARE(f_.Messages(), QStringList());
        QCOMPARE(form.result(), 0);
        QCOMPARE(child_->UndoCount(), 0);
    }

    // Method 1 is tried on shrinking and method 2 on enlarging a 64 x 40 picture. Neither target
    // is a whole multiple or fraction of the source, so the resamplers have to mix pixels with
    // uneven weights.
    void highQualityMethodsUseTheirResamplers_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("oversampling down") << 1 << 37 << 23;
        QTest::newRow("bilinear up") << 2 << 150 << 95;
    }
    void highQualityMethodsUseTheirResamplers()
    {
        QFETCH(int, method);
        QFETCH(int, width);
        QFETCH(int, height);
        f_.SetPicture(child_, Texture(64, 40));
        const ImageBlock original = ImgKitCopy(child_->picture, "", "");
        // The expected picture comes from calling the resampler directly, from a copy taken before
        // the form changes the child's picture.
        ImageBlock expected = CreateBlankDib(width, height, 3);
        if (method == 1) ResampleAreaAverage(expected, original);
        else ResampleBilinear(expected, original);

        TResizeForm form(&f_.Main());
        form.SetMethod(method);
        form.Setup(child_);
        // Neither target keeps the ratio: 37 wide would give a height of 23.125, and 150 wide
        // 93.75. With the ratio locked, setting one field could change the other.
        form.RadioGroup->SetItemIndex(1);
        form.Edit1->setText(QString::number(width));
        form.Edit2->setText(QString::number(height));
        form.bOKClick();
        QVERIFY(SamePixels(child_->picture, expected));
        // 10 + 10 steps before the resampling, then one per destination row.
        QCOMPARE(f_.Main().WaitMessage()->ProgressBar->maximum(), height + 20);
        // The bar must end full: 23 + 20 = 43 steps for the first row and 95 + 20 = 115 for the
        // second. A changed number of steps in the resampling has to be matched here.
        QCOMPARE(f_.Main().WaitMessage()->ProgressBar->value(), height + 20);
        QVERIFY(!f_.Main().WaitMessage()->isVisible());
        QCOMPARE(child_->UndoCount(), 1);
    }

    void captionsFollowTheMethod()
    {
        // Setup is not called, so the title has to come from SetMethod alone.
        TResizeForm form(&f_.Main());
        const QString captions[3] = {QStringLiteral("拡大縮小"), QStringLiteral("高画質縮小（オーバーサンプリング法）"),
                                     QStringLiteral("高画質拡大（２次元線形補間法）")};
        for (int m = 0; m < 3; ++m) {
            form.SetMethod(m);
            QCOMPARE(form.windowTitle(), captions[m]);
        }
    }

    void commandsShowTheWindowWithTheirMethod()
    {
        f_.ClearShown();
        // The window opens once for each of the three commands. That nothing was applied is
        // checked by the undo count at the end.
        filter_commands::mBitBltClick(f_.Main());
        filter_commands::mHQSmallClick(f_.Main());
        filter_commands::mHQLargeClick(f_.Main());
        QCOMPARE(f_.ShownNames().size(), 3);
        // The high-quality ones leave palette pictures alone.
        f_.SetPicture(child_, MakeDib8Gray(64, 48, [](int x, int) { return x; }));
        filter_commands::mHQSmallClick(f_.Main());
        filter_commands::mHQLargeClick(f_.Main());
        // The count stays at 3 because both high-quality commands refuse the 8-bit picture. The
        // plain resize accepts it and raises the count to 4.
        QCOMPARE(f_.ShownNames().size(), 3);
        filter_commands::mBitBltClick(f_.Main());
        QCOMPARE(f_.ShownNames().size(), 4);
        QCOMPARE(child_->UndoCount(), 0);
    }

    void aspectCorrections_data()
    {
        QTest::addColumn<bool>("palette");
        QTest::newRow("24 bits, oversampling") << false;
        QTest::newRow("8 bits, kit scaling") << true;
    }
    // Both corrections keep the width and set the height from it: 640 * 4 / 5 = 512, then 640 * 3
    // / 4 = 480. The second one works on the result of the first.
    void aspectCorrections()
    {
        QFETCH(bool, palette);
        if (palette) f_.SetPicture(child_, MakeDib8Gray(640, 480, [](int x, int y) { return (x + y) % 256; }));
        else f_.SetPicture(child_, Texture(640, 480));
        filter_commands::m54Click(f_.Main());
        QCOMPARE(child_->picture.Width(), 640);
        QCOMPARE(child_->picture.Height(), 512);
        // Scaling must not change the depth: the palette picture stays at 8 bits and is not
        // converted on the way.
        QCOMPARE(child_->picture.BitCount(), palette ? 8 : 24);
        // The command ends once, after the view was reset: the status line tells the new size.
        QVERIFY2(f_.Main().StatusText().contains(QStringLiteral("縦[512]")), qPrintable(f_.Main().StatusText()));
        filter_commands::m43Click(f_.Main());
        QCOMPARE(child_->picture.Width(), 640);
        QCOMPARE(child_->picture.Height(), 480);
        QCOMPARE(child_->pictureHeight, 480);
        QVERIFY2(f_.Main().StatusText().contains(QStringLiteral("縦[480]")), qPrintable(f_.Main().StatusText()));
        // Each correction is an undo step of its own. Coming back to 480 rows does not cancel the
        // first step.
        QCOMPARE(child_->UndoCount(), 2);
        QCOMPARE(f_.Messages(), QStringList());
    }

private:
    UiFixture f_;
    TMDIChild* child_ = nullptr;
};

QTEST_MAIN(TResizeFormTest)
#include "TResizeForm_test.moc"
