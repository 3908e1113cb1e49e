// The frosted-glass window: OK as one undo step remembered under "Glass", Cancel leaving
// everything alone, a 16-bit picture made 24 bits by OK.

#include <QObject>
#include <QSlider>
#include <QTest>

#include "app/RadioGroup.h"
#include "effects/TGlass.h"
#include "effects/distort.h"
#include "tests/adjust/form_fixture.h"

class TGlassTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Start(MakeDib24(120, 90, [](int x, int y) { return Rgb{(x * 11) % 256, (y * 9) % 256, 40}; }));
        original_ = f_.CopyOfPicture();
    }
    void cleanup() { f_.Stop(); }

    void okIsOneUndoStepAndRemembers()
    {
        TGlass form(f_.main.get());
        form.Setup(f_.child);
        QCOMPARE(form.tb1->value(), 50);
        QCOMPARE(form.tb2->value(), 50);
        form.tb1->setValue(80);
        form.rgDir->SetItemIndex(2);
        form.TrackBarChange();
        QVERIFY(SameBytes(form.WorkingCopy(), GlassMap(form.PreviewSource(), 0, 80, 50, 2)));
        QTest::keyClick(&form, Qt::Key_Enter);
        QVERIFY(SameBytes(f_.child->picture, GlassMap(original_, 0, 80, 50, 2)));
        QCOMPARE(f_.child->UndoCount(), 1);
        QCOMPARE(Memory("Glass"), QStringLiteral("0,80,50,2"));
    }

    void cancelLeavesEverything()
    {
        TGlass form(f_.main.get());
        form.Setup(f_.child);
        form.tb2->setValue(10);
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(SamePixels(f_.child->picture, original_));
        QCOMPARE(f_.child->UndoCount(), 0);
        QCOMPARE(Memory("Glass"), QString());
    }

    void sixteenBitPictureBecomes24Bits()
    {
        f_.SetPicture(MakeRaw(40, 30, 16, [](int x, int y) { return static_cast<std::uint32_t>(x * 700 + y); }));
        TGlass form(f_.main.get());
        form.Setup(f_.child);
        QCOMPARE(form.PreviewSource().BitCount(), 24);
        form.Button1Click();
        QCOMPARE(f_.child->picture.BitCount(), 24);
        QCOMPARE(f_.child->bitDepth, 24);
    }

private:
    FormFixture f_;
    ImageBlock original_;
};

QTEST_MAIN(TGlassTest)
#include "TGlass_test.moc"
