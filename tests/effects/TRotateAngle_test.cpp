// The free-rotation window: the angle from the track bar and the fine buttons, the guide lines,
// OK as one undo step (the canvas grows), the remembered colour and guide lines, Cancel; the
// straightening crop to the largest upright rectangle, in the preview and on OK, remembered.

#include <QCheckBox>
#include <QLabel>
#include <QObject>
#include <QSlider>
#include <QTest>

#include "effects/TRotateAngle.h"
#include "effects/distort.h"
#include "effects/rotate_crop.h"
#include "tests/support/ui_fixture.h"

// Drives the rotation window without showing it: tests set its controls, call its button handlers,
// and compare the working copy or the child's picture with what the rotation functions give for
// the same angle. Qt Test runs init before every test slot and cleanup after it, so each test
// starts with a fresh 60 by 40 picture in child_ and an untouched copy in original_. Preview
// checks start from PreviewSource, while checks after OK start from original_. Settings pass
// between windows through the "RotateEx" memory string, so it has to be set before Setup.
class TRotateAngleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        // The factors keep both channels within a byte: 59 * 4 = 236 and 39 * 6 = 234.
        child_ = f_.Make(MakeDib24(60, 40, [](int x, int y) { return Rgb{x * 4, y * 6, 128}; }));
        original_ = ImgKitCopy(child_->picture, "", "");
    }
    void cleanup() { f_.Cleanup(); }

    void angleFromTrackBarAndFineButtons()
    {
        TRotateAngle form(&f_.Main());
        form.Setup(child_);
        QCOMPARE(form.Angle->text(), QStringLiteral("0"));
        form.TrackBar->setValue(30);
        QCOMPARE(form.Angle->text(), QStringLiteral("30"));
        form.SpeedButton4Click();
        QCOMPARE(form.Angle->text(), QStringLiteral("30.1"));
        form.SpeedButton2Click();
        QCOMPARE(form.Angle->text(), QStringLiteral("31.1"));
        QCOMPARE(form.TrackBar->value(), 30); // the fine buttons leave the track bar
        QVERIFY(SameBytes(form.WorkingCopy(), RotateAngleMap(form.PreviewSource(), 0, 31.1)));
        form.SetBackgroundColour(0xFF); // any other refresh takes the integer part
        QCOMPARE(form.TrackBar->value(), 31);
        QCOMPARE(form.Angle->text(), QStringLiteral("31.1"));
        // The two downward buttons take off 1.1 together, from 31.1 to 30, with no rounding
        // remainder left in the text.
        form.SpeedButton3Click();
        form.SpeedButton1Click();
        QCOMPARE(form.Angle->text(), QStringLiteral("30"));
    }

    void tenthsAddUpToTheExactQuarterTurn()
    {
        TRotateAngle form(&f_.Main());
        form.Setup(child_);
        form.TrackBar->setValue(89);
        // 0.1 has no exact binary form, so plain repeated addition could end just beside 90 and
        // miss the quarter-turn path.
        for (int k = 0; k < 10; ++k) form.SpeedButton4Click();
        QCOMPARE(form.Angle->text(), QStringLiteral("90"));
        // The exact path: the preview's sides exchanged, nothing of the background.
        QCOMPARE(form.WorkingCopy().Width(), form.PreviewSource().Height());
        QCOMPARE(form.WorkingCopy().Height(), form.PreviewSource().Width());
    }

    void fineButtonsStopAtTheEnds()
    {
        TRotateAngle form(&f_.Main());
        form.Setup(child_);
        form.TrackBar->setValue(180);
        form.SpeedButton4Click();
        form.SpeedButton2Click();
        QCOMPARE(form.Angle->text(), QStringLiteral("180"));
        form.TrackBar->setValue(-180);
        form.SpeedButton3Click();
        QCOMPARE(form.Angle->text(), QStringLiteral("-180"));
        // From 179 the two tenths give 179.2; a whole degree more would be 180.2, so the result is
        // held at 180.
        form.TrackBar->setValue(179);
        form.SpeedButton4Click();
        form.SpeedButton4Click();
        form.SpeedButton2Click(); // position still 179: allowed, but never past 180
        QCOMPARE(form.Angle->text(), QStringLiteral("180"));
    }

    void okIsOneUndoStepAndTheAngleIsNotRemembered()
    {
        // The fields are colour and guide lines. The third one, for the crop, is absent here and
        // counts as off, as the saved "255,1,0" shows.
        SetMemory("RotateEx", "255,0");
        TRotateAngle form(&f_.Main());
        form.Setup(child_);
        QVERIFY(!form.CheckBox1->isChecked());
        // isHidden reads the widget's own flag, so it works although the window is not on screen;
        // isVisible would be false either way.
        QVERIFY(form.Shape1->isHidden());
        QCOMPARE(form.BackgroundColour(), 0xFFu);
        form.CheckBox1->click();
        QVERIFY(!form.Shape1->isHidden());
        form.TrackBar->setValue(20);
        form.Button1Click();
        QVERIFY(SameBytes(child_->picture, RotateAngleMap(original_, 0xFF, 20.0)));
        // By plain geometry a 60 by 40 picture turned by 20 degrees needs roughly 70 by 58 pixels,
        // so the child's stored size must follow the new picture.
        const PictureSize size = RotateAngleSize(60, 40, 20.0);
        QCOMPARE(child_->pictureWidth, size.width);
        QCOMPARE(child_->pictureHeight, size.height);
        QCOMPARE(child_->UndoCount(), 1);
        QCOMPARE(Memory("RotateEx"), QStringLiteral("255,1,0"));

        // The second window opens on the already turned picture. Its angle is 0 because the saved
        // string has no field for it.
        TRotateAngle again(&f_.Main());
        again.Setup(child_);
        QCOMPARE(again.TrackBar->value(), 0);
        QCOMPARE(again.Angle->text(), QStringLiteral("0"));
    }

    void straighteningCropCutsTheEmptyCornersAndIsRemembered()
    {
        {
            // The inner block destroys this window before the memory is set, so the default is
            // seen with no "RotateEx" value.
            TRotateAngle form(&f_.Main());
            form.Setup(child_);
            QVERIFY(!form.CheckBox2->isChecked()); // off when nothing is remembered
        }
        SetMemory("RotateEx", "0,1,1");
        TRotateAngle form(&f_.Main());
        form.Setup(child_);
        QVERIFY(form.CheckBox2->isChecked());
        form.TrackBar->setValue(-12);
        QVERIFY(SameBytes(form.WorkingCopy(), RotateAngleCropped(form.PreviewSource(), 0, -12.0)));
        const TurnedRect r = RotateAngleCropRect(60, 40, -12.0);
        // Guards the comparisons below: the rectangle must be non-empty and really narrower than
        // the full turned canvas.
        QVERIFY(r.width > 0 && r.width < RotateAngleSize(60, 40, -12.0).width);
        form.Button1Click();
        QVERIFY(SameBytes(child_->picture, RotateAngleCropped(original_, 0, -12.0)));
        QCOMPARE(child_->pictureWidth, r.width);
        QCOMPARE(child_->pictureHeight, r.height);
        QCOMPARE(child_->UndoCount(), 1);
        QCOMPARE(Memory("RotateEx"), QStringLiteral("0,1,1"));
        // Switched off again, the whole turned canvas comes back in the preview.
        TRotateAngle again(&f_.Main());
        // The child now holds the cropped result, so the expected picture comes from this window's
        // own PreviewSource, not from original_.
        again.Setup(child_);
        again.CheckBox2->click();
        again.TrackBar->setValue(-12);
        QVERIFY(SameBytes(again.WorkingCopy(), RotateAngleMap(again.PreviewSource(), 0, -12.0)));
    }

    void cancelLeavesEverything()
    {
        TRotateAngle form(&f_.Main());
        form.Setup(child_);
        form.TrackBar->setValue(-45);
        form.Button2Click();
        QVERIFY(SamePixels(child_->picture, original_));
        QCOMPARE(child_->UndoCount(), 0);
        // An empty string means Cancel wrote no settings at all, not even the unchanged ones.
        QCOMPARE(Memory("RotateEx"), QString());
    }

private:
    UiFixture f_;
    TMDIChild* child_ = nullptr;
    ImageBlock original_;
};

QTEST_MAIN(TRotateAngleTest)
#include "TRotateAngle_test.moc"
