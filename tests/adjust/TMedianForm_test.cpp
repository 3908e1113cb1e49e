// The median window and its two commands: Enter applies the filter, Cancel changes nothing, the
// settings under "Median", the quick button, and pictures below 16 bits refused.

#include <QObject>
#include <QSlider>
#include <QTest>

#include "adjust/TMedianForm.h"
#include "adjust/filter_commands.h"
#include "adjust/median.h"
#include "app/RadioGroup.h"
#include "tests/adjust/form_fixture.h"

namespace {

// Dark speckled picture with a few bright single pixels and a sharp bright edge.
ImageBlock Speckled()
{
    return MakeDib24(30, 20, [](int x, int y) {
        if (x >= 22) return Rgb{230, 220, 210};
        if ((x * 7 + y * 13) % 29 == 0) return Rgb{255, 255, 255};
        return Rgb{20 + (x + y) % 9, 30, 40 + x % 5};
    });
}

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
    void init()
    {
        f_.Start(Speckled());
        original_ = f_.CopyOfPicture();
    }
    void cleanup() { f_.Stop(); }

    void enterAppliesAndRemembers()
    {
        TMedianForm form(f_.main.get());
        form.Setup(f_.child);
        form.RadioGroup->SetItemIndex(1);
        form.RadioGroupClick();
        form.tbIki->setValue(32);
        QVERIFY(SamePixels(form.ShownPreview(), Filtered(form.SourcePreview(), 1, 32)));
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(SamePixels(f_.child->picture, Filtered(original_, 1, 32)));
        QCOMPARE(Memory("Median"), QStringLiteral("1,32"));
        QCOMPARE(f_.child->UndoCount(), 1);

        TMedianForm again(f_.main.get());
        again.Setup(f_.child);
        QCOMPARE(again.RadioGroup->ItemIndex(), 1);
        QCOMPARE(again.tbIki->value(), 32);
    }

    void startsFromDefaultsAndCancelLeavesEverything()
    {
        TMedianForm form(f_.main.get());
        form.Setup(f_.child);
        QCOMPARE(form.RadioGroup->ItemIndex(), 0);
        QCOMPARE(form.tbIki->value(), 72);
        QVERIFY(SamePixels(form.ShownPreview(), Filtered(form.SourcePreview(), 0, 72)));
        form.tbIki->setValue(100);
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(SamePixels(f_.child->picture, original_));
        QCOMPARE(f_.child->UndoCount(), 0);
        QCOMPARE(Memory("Median"), QString());
    }

    void quickButtonAppliesRememberedSettingsWithoutWindow()
    {
        SetMemory("Median", "1,16");
        ModalCatcher catcher;
        filter_commands::tb16Click(*f_.main);
        QCOMPARE(catcher.shown, QStringList());
        QVERIFY(SamePixels(f_.child->picture, Filtered(original_, 1, 16)));
        QCOMPARE(f_.child->UndoCount(), 1);
    }

    void menuShowsTheWindow()
    {
        ModalCatcher catcher;
        filter_commands::mMedianClick(*f_.main);
        QCOMPARE(catcher.shown, QStringList{QStringLiteral("MedianForm")});
        QVERIFY(SamePixels(f_.child->picture, original_));
    }

    void palettePicturesAreRefused()
    {
        f_.SetPicture(MakeDib8Gray(16, 16, [](int x, int y) { return (x * y) % 256; }));
        const ImageBlock before = f_.CopyOfPicture();
        ModalCatcher catcher;
        filter_commands::mMedianClick(*f_.main);
        filter_commands::tb16Click(*f_.main);
        QCOMPARE(catcher.shown, QStringList());
        QCOMPARE(f_.child->picture.BitCount(), 8);
        QVERIFY(SamePixels(f_.child->picture, before));
        QCOMPARE(f_.child->UndoCount(), 0);
    }

private:
    FormFixture f_;
    ImageBlock original_;
};

QTEST_MAIN(TMedianFormTest)
#include "TMedianForm_test.moc"
