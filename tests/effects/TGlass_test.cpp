// The frosted-glass window: OK as one undo step remembered under "Glass", Cancel leaving
// everything alone, a 16-bit picture made 24 bits by OK.

#include <QObject>
#include <QSlider>
#include <QTest>

#include "widgets/RadioGroup.h"
#include "effects/TGlass.h"
#include "effects/distort.h"
#include "tests/support/ui_fixture.h"

// Qt Test runs init before and cleanup after each test slot, so every test gets a fresh picture
// and none sees another's undo steps or remembered values.
class TGlassTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        // Answers any message box, so that a test does not hang waiting for a click.
        f_.AnswerMessagesWith(QMessageBox::Ok);
        child_ = f_.Make(MakeDib24(120, 90, [](int x, int y) { return Rgb{(x * 11) % 256, (y * 9) % 256, 40}; }));
        // A separate copy, needed because OK changes the child's picture.
        original_ = ImgKitCopy(child_->picture, "", "");
    }
    void cleanup() { f_.Cleanup(); }

    void okIsOneUndoStepAndRemembers()
    {
        TGlass form(&f_.Main());
        form.Setup(child_);
        QCOMPARE(form.tb1->value(), 50);
        QCOMPARE(form.tb2->value(), 50);
        form.tb1->setValue(80);
        form.rgDir->SetItemIndex(2);
        form.TrackBarChange();
        // The preview is checked against its own source, since the full picture changes only on
        // OK.
        QVERIFY(SameBytes(form.WorkingCopy(), GlassMap(form.PreviewSource(), 0, 80, 50, 2)));
        QTest::keyClick(&form, Qt::Key_Enter);
        // OK must compute from the untouched full picture with the same four values that are then
        // remembered as 0,80,50,2.
        QVERIFY(SameBytes(child_->picture, GlassMap(original_, 0, 80, 50, 2)));
        QCOMPARE(child_->UndoCount(), 1);
        QCOMPARE(Memory("Glass"), QStringLiteral("0,80,50,2"));
    }

    void cancelLeavesEverything()
    {
        TGlass form(&f_.Main());
        form.Setup(child_);
        // Without a changed setting, a Cancel that wrongly applied or stored something could pass
        // unnoticed.
        form.tb2->setValue(10);
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(SamePixels(child_->picture, original_));
        QCOMPARE(child_->UndoCount(), 0);
        QCOMPARE(Memory("Glass"), QString());
    }

    void sixteenBitPictureBecomes24Bits()
    {
        // The largest raw value is 39 x 700 + 29 = 27329, which fits in 16 bits.
        f_.SetPicture(child_,
                      MakeRaw(40, 30, 16, [](int x, int y) { return static_cast<std::uint32_t>(x * 700 + y); }));
        TGlass form(&f_.Main());
        form.Setup(child_);
        QCOMPARE(form.PreviewSource().BitCount(), 24);
        form.Button1Click();
        QCOMPARE(child_->picture.BitCount(), 24);
        // The window keeps its own depth beside the picture's, and both must follow the
        // conversion.
        QCOMPARE(child_->bitDepth, 24);
    }

private:
    UiFixture f_;
    TMDIChild* child_ = nullptr;
    ImageBlock original_;
};

// Supplies main. The .moc file must be included below because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(TGlassTest)
#include "TGlass_test.moc"
