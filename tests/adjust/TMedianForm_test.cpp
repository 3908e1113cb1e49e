// The median window and its two commands: Enter applies the filter, Cancel changes nothing, the
// settings under "Median", the quick button, and pictures below 16 bits refused.

#include <QObject>
#include <QSlider>
#include <QTest>

#include "adjust/TMedianForm.h"
#include "adjust/filter_commands.h"
#include "adjust/median.h"
#include "widgets/RadioGroup.h"
#include "tests/support/ui_fixture.h"

namespace {

// Dark speckled picture with a few bright single pixels and a sharp bright edge.
ImageBlock Speckled()
{
    // The factors keep the white pixels isolated: a step sideways changes the sum by 7, a step
    // down by 13 and a diagonal one by 20 or 6, none of them a multiple of 29. So two speckles
    // never touch, which suits a filter that compares a pixel with its neighbours.
    return MakeDib24(30, 20, [](int x, int y) {
        if (x >= 22) return Rgb{230, 220, 210};
        if ((x * 7 + y * 13) % 29 == 0) return Rgb{255, 255, 255};
        return Rgb{20 + (x + y) % 9, 30, 40 + x % 5};
    });
}

// Gives the expected picture by calling MedianFilter directly, without window or command. It works
// on two separate copies, so the filter reads pixels it has not yet overwritten and the caller's
// picture stays as it was.
ImageBlock Filtered(const ImageBlock& source, int mode, int threshold)
{
    ImageBlock out = ImgKitCopy(source, "", "");
    ImageBlock src = ImgKitCopy(source, "", "");
    TMDIB d(out), s(src);
    MedianFilter(d, s, mode, threshold);
    return out;
}

} // namespace

class TMedianFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before each test function, so a test never sees the picture, undo steps or
    // settings of the one before. The copy in original_ must be taken here, before a command
    // changes child_->picture.
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        child_ = f_.Make(Speckled());
        original_ = ImgKitCopy(child_->picture, "", "");
    }
    void cleanup() { f_.Cleanup(); }

    void enterAppliesAndRemembers()
    {
        TMedianForm form(&f_.Main());
        form.Setup(child_);
        form.RadioGroup->SetItemIndex(1);
        form.RadioGroupClick();
        form.tbIki->setValue(32);
        // The preview is compared with the filter run on the form's own source preview, not with a
        // scaled-down result of the full picture. The two would differ, because the filter looks
        // at neighbouring pixels.
        QVERIFY(SamePixels(form.ShownPreview(), Filtered(form.SourcePreview(), 1, 32)));
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(SamePixels(child_->picture, Filtered(original_, 1, 32)));
        // The stored text is the mode, a comma and the threshold. The quick button test writes the
        // same format by hand, so a change of format has to be made in both places.
        QCOMPARE(Memory("Median"), QStringLiteral("1,32"));
        QCOMPARE(child_->UndoCount(), 1);

        // A second form on the same child must open with 1 and 32 instead of the defaults 0 and
        // 72, which shows that Setup reads the stored text back.
        TMedianForm again(&f_.Main());
        again.Setup(child_);
        QCOMPARE(again.RadioGroup->ItemIndex(), 1);
        QCOMPARE(again.tbIki->value(), 32);
    }

    void startsFromDefaultsAndCancelLeavesEverything()
    {
        TMedianForm form(&f_.Main());
        form.Setup(child_);
        QCOMPARE(form.RadioGroup->ItemIndex(), 0);
        QCOMPARE(form.tbIki->value(), 72);
        QVERIFY(SamePixels(form.ShownPreview(), Filtered(form.SourcePreview(), 0, 72)));
        form.tbIki->setValue(100);
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(SamePixels(child_->picture, original_));
        QCOMPARE(child_->UndoCount(), 0);
        // The slider was moved to 100 before Escape, so the empty entry shows that settings are
        // stored when they are applied, not when they are changed.
        QCOMPARE(Memory("Median"), QString());
    }

    void quickButtonAppliesRememberedSettingsWithoutWindow()
    {
        // Both values differ from the defaults 0 and 72, so the expected picture can only come
        // from the stored entry.
        SetMemory("Median", "1,16");
        f_.ClearShown();
        filter_commands::tb16Click(f_.Main());
        QCOMPARE(f_.ShownNames(), QStringList());
        QVERIFY(SamePixels(child_->picture, Filtered(original_, 1, 16)));
        QCOMPARE(child_->UndoCount(), 1);
    }

    void menuShowsTheWindow()
    {
        f_.ClearShown();
        filter_commands::mMedianClick(f_.Main());
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("MedianForm")});
        QVERIFY(SamePixels(child_->picture, original_));
    }

    void palettePicturesAreRefused()
    {
        // The picture is grey and still refused: for this filter the depth decides, not the
        // colours in the palette. Both the menu command and the quick button are tried on it.
        f_.SetPicture(child_, MakeDib8Gray(16, 16, [](int x, int y) { return (x * y) % 256; }));
        const ImageBlock before = ImgKitCopy(child_->picture, "", "");
        f_.ClearShown();
        filter_commands::mMedianClick(f_.Main());
        filter_commands::tb16Click(f_.Main());
        QCOMPARE(f_.ShownNames(), QStringList());
        // The depth must still be 8, since a refusal also means no silent conversion. The sharpen
        // command behaves differently and turns a palette picture into 24 bits first.
        QCOMPARE(child_->picture.BitCount(), 8);
        QVERIFY(SamePixels(child_->picture, before));
        QCOMPARE(child_->UndoCount(), 0);
    }

private:
    UiFixture f_;
    TMDIChild* child_ = nullptr;
    ImageBlock original_;
};

QTEST_MAIN(TMedianFormTest)
#include "TMedianForm_test.moc"
