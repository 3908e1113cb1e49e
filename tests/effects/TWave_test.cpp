// The ripple window: preview source and marker, OK as one undo step with the values remembered
// under "Wave", Cancel leaving picture, undo and memory alone, and the command's depth floor.

#include <QLabel>
#include <QObject>
#include <QSlider>
#include <QTest>

#include "effects/TWave.h"
#include "effects/distort.h"
#include "effects/distort_commands.h"
#include "tests/adjust/form_fixture.h"

namespace {

ImageBlock Scene()
{
    return MakeDib24(300, 150, [](int x, int y) { return Rgb{(x * 7) % 256, (y * 5) % 256, (x + y) % 256}; });
}

} // namespace

class TWaveTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Start(Scene());
        original_ = f_.CopyOfPicture();
        SetModalRunner([this](QDialog&) {
            ++shown_;
            return int(QDialog::Rejected);
        });
        shown_ = 0;
    }
    void cleanup()
    {
        SetModalRunner({});
        f_.Stop();
    }

    void previewIsTheMappedReducedPicture()
    {
        TWave form(f_.main.get());
        form.Setup(f_.child);
        QCOMPARE(form.PreviewSource().Width(), 100);
        QCOMPARE(form.PreviewSource().Height(), 50);
        QCOMPARE(form.TrackBar->value(), 10);
        QCOMPARE(form.tbFreq->value(), 15);
        QCOMPARE(form.BackgroundColour(), 0u);
        QVERIFY(SameBytes(form.WorkingCopy(), RippleMap(form.PreviewSource(), 0, 10, 15, 50, 50)));
        // Image centred in the 150 x 150 Shape at (8, 8); the marker 8 up and left of the centre.
        QCOMPARE(form.Image->geometry(), QRect(8 + 25, 8 + 50, 100, 50));
        form.tbX->setValue(0);
        form.tbY->setValue(100);
        QCOMPARE(form.CenterShape->geometry(), QRect(33 - 8, 58 - 8 + 50, 17, 17));
        QVERIFY(SameBytes(form.WorkingCopy(), RippleMap(form.PreviewSource(), 0, 10, 15, 0, 100)));
    }

    void okIsOneUndoStepAndRemembers()
    {
        TWave form(f_.main.get());
        form.Setup(f_.child);
        form.TrackBar->setValue(13);
        form.tbFreq->setValue(11);
        form.tbX->setValue(20);
        form.SetBackgroundColour(0x00102030);
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(SameBytes(f_.child->picture, RippleMap(original_, 0x00102030, 13, 11, 20, 50)));
        QCOMPARE(f_.child->UndoCount(), 1);
        QCOMPARE(Memory("Wave"), QStringLiteral("1056816,13,11,20,50"));
        QVERIFY(!form.PreviewSource()); // both previews freed
        f_.child->UndoLast();
        QVERIFY(SamePixels(f_.child->picture, original_));

        TWave again(f_.main.get());
        again.Setup(f_.child);
        QCOMPARE(again.TrackBar->value(), 13);
        QCOMPARE(again.tbX->value(), 20);
        QCOMPARE(again.BackgroundColour(), 0x00102030u);
    }

    void cancelLeavesEverything()
    {
        TWave form(f_.main.get());
        form.Setup(f_.child);
        form.TrackBar->setValue(5);
        form.SetBackgroundColour(0xFF);
        QTest::keyClick(form.tbFreq, Qt::Key_Escape);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(SamePixels(f_.child->picture, original_));
        QCOMPARE(f_.child->UndoCount(), 0);
        QCOMPARE(Memory("Wave"), QString());
    }

    void unreadableMemoryKeepsDesignValues()
    {
        SetMemory("Wave", "12,x,11");
        TWave form(f_.main.get());
        form.Setup(f_.child);
        QCOMPARE(form.TrackBar->value(), 10);
        QCOMPARE(form.BackgroundColour(), 0u);
    }

    void commandNeedsSixteenBits()
    {
        distort_commands::mNamiClick(*f_.main);
        QCOMPARE(shown_, 1);
        f_.SetPicture(MakeDib8Gray(20, 20, [](int x, int) { return x; }));
        distort_commands::mNamiClick(*f_.main);
        QCOMPARE(shown_, 1);
        QCOMPARE(f_.child->UndoCount(), 0);
    }

private:
    FormFixture f_;
    ImageBlock original_;
    int shown_ = 0;
};

QTEST_MAIN(TWaveTest)
#include "TWave_test.moc"
