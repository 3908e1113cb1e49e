// The swirl window: direction and centre reach the mapping, OK as one undo step remembered under
// "Uzu", Cancel leaving everything alone.

#include <QObject>
#include <QSlider>
#include <QTest>

#include "widgets/RadioGroup.h"
#include "effects/TUzu.h"
#include "effects/distort.h"
#include "tests/support/ui_fixture.h"

// Drives the swirl window by calling its handlers directly, without showing it or entering an
// event loop. Before each test a fresh 80 x 120 gradient picture is made and copied, so results
// can be compared with SwirlMap run on untouched pixels. One test ends in OK, the other in Cancel.
class TUzuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        child_ = f_.Make(MakeDib24(80, 120, [](int x, int y) { return Rgb{x * 3, y * 2, 90}; }));
        original_ = ImgKitCopy(child_->picture, "", "");
    }
    void cleanup() { f_.Cleanup(); }

    void rememberedValuesDriveThePreviewAndOk()
    {
        // Stored before the form exists, so Setup can find it: colour 65280 (0xFF00), amount 40,
        // direction 1, centre 0, 0.
        SetMemory("Uzu", "65280,40,1,0,0");
        TUzu form(&f_.Main());
        form.Setup(child_);
        QCOMPARE(form.PreviewSource().Width(), 66); // 80 * 100 / 120
        QCOMPARE(form.TrackBar->value(), 40);
        QCOMPARE(form.rgDir->ItemIndex(), 1);
        QCOMPARE(form.BackgroundColour(), 0x00FF00u);
        QVERIFY(SameBytes(form.WorkingCopy(), SwirlMap(form.PreviewSource(), 0xFF00, 40, 1, 0, 0)));
        form.rgDir->SetItemIndex(0);
        form.TrackBarChange();
        QVERIFY(SameBytes(form.WorkingCopy(), SwirlMap(form.PreviewSource(), 0xFF00, 40, 0, 0, 0)));
        form.Button1Click();
        // The expected picture comes from the full-size original, so an enlarged 66-pixel-wide
        // preview would fail here.
        QVERIFY(SameBytes(child_->picture, SwirlMap(original_, 0xFF00, 40, 0, 0, 0)));
        QCOMPARE(child_->UndoCount(), 1);
        QCOMPARE(Memory("Uzu"), QStringLiteral("65280,40,0,0,0"));
    }

    void cancelLeavesEverything()
    {
        TUzu form(&f_.Main());
        form.Setup(child_);
        // With nothing remembered, the controls show 5 and direction 0.
        QCOMPARE(form.TrackBar->value(), 5);
        QCOMPARE(form.rgDir->ItemIndex(), 0);
        // Moves away from 5 so that Cancel has a change to discard.
        form.TrackBar->setValue(90);
        form.Button2Click();
        QVERIFY(SamePixels(child_->picture, original_));
        QCOMPARE(child_->UndoCount(), 0);
        QCOMPARE(Memory("Uzu"), QString());
    }

private:
    UiFixture f_;
    TMDIChild* child_ = nullptr;
    ImageBlock original_;
};

QTEST_MAIN(TUzuTest)
#include "TUzu_test.moc"
