// The hue rotation window: the angle as the sum of both sliders, how it is shown, the colour
// wheel markers, OK on the full picture, and the command's depth rule.

#include <QLabel>
#include <QSlider>
#include <QTest>

#include "widgets/PreviewFrame.h"
#include "adjust/TShikisouForm.h"
#include "adjust/balance_commands.h"
#include "tests/support/test_profiles.h"
#include "tests/support/ui_fixture.h"

class TShikisouFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { fixture_.Init(); }
    void cleanup() { fixture_.Cleanup(); }

    void bothSlidersAddUpAndOkRotatesThePicture()
    {
        TMDIChild* child = fixture_.Make(ColourBands(60, 40));
        // Worked out before the command runs, since the command changes the picture this is made
        // from.
        const ImageBlock expected = Expected(child->picture, [](TMDIB& d) { d.RotateHue(180); });
        int red = 255, green = 0, blue = 0;
        RotateHueOfColor(red, green, blue, 180);
        // Half a turn takes pure red to two channels at 127, not to bright cyan at 255: the 255 is
        // shared out and 255 / 2 is cut to 127. The extra parentheses keep the commas in the
        // braces from splitting the macro's arguments.
        QCOMPARE(Rgb(red, green, blue), (Rgb{0, 127, 127}));

        // The checks sit in a lambda of their own that returns nothing, because QCOMPARE leaves
        // with a bare return, which would not compile in the handler that has to return an int. A
        // failed check also skips OK.
        auto drive = [&](TShikisouForm& form) {
            QCOMPARE(form.StaticText1->text(), QStringLiteral("0"));
            const ImageBlock start = ImgKitCopy(form.Preview(), "", "");
            form.TrackBar->setValue(170);
            form.TrackBarB->setValue(10);
            QCOMPARE(form.StaticText1->text(), QStringLiteral("180"));
            // The preview must be one turn of 180 from the start picture. Turning by 170 and then
            // by 10 would round twice and could drift.
            QVERIFY(SamePixels(form.Preview(), Expected(start, [](TMDIB& d) { d.RotateHue(180); })));
            form.bOKClick();
        };
        fixture_.Drive([&](QDialog& dialog) {
            drive(dynamic_cast<TShikisouForm&>(dialog));
            return dialog.result();
        });
        balance_commands::mShikisouClick(fixture_.Main());
        QCOMPARE(fixture_.Shown(), 1);
        QVERIFY(SamePixels(child->picture, expected));
        QCOMPARE(child->UndoCount(), 1);
        QVERIFY(!fixture_.Main().WaitMessage()->isVisible());
    }

    // The preview square shows a wide-gamut picture in sRGB, as the image window does.
    void previewSquareShowsATaggedPictureInSrgb()
    {
        const Rgb colour{200, 100, 50};
        TMDIChild* child = fixture_.Make(MakeDib24(40, 40, colour));
        child->metadata.icc = MakeAdobeRgbProfile();
        TShikisouForm form(&fixture_.Main());
        form.Setup(child);
        auto* frame = form.findChild<PreviewFrame*>(QStringLiteral("Shape1"));
        QVERIFY(frame);
        const QPoint at = frame->PreviewPosition() - frame->pos() + QPoint(20, 20);
        const QColor got = frame->grab().toImage().pixelColor(at);
        const Rgb want = ReferenceToSrgb(child->metadata.icc, colour);
        QVERIFY2(std::abs(got.red() - want.r) <= 1 && std::abs(got.green() - want.g) <= 1 &&
                     std::abs(got.blue() - want.b) <= 1,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(got.red()).arg(got.green()).arg(got.blue())));
    }

    void negativeAnglesShowPlainAfterAChangeAndWrappedAfterReset()
    {
        TMDIChild* child = fixture_.Make(ColourBands(40, 40));
        TShikisouForm form(&fixture_.Main());
        form.Setup(child);
        form.TrackBar->setValue(-25);
        form.TrackBarB->setValue(-5);
        // -25 and -5 add up to -30, and the label shows the sum as it is, not as 330.
        QCOMPARE(form.StaticText1->text(), QStringLiteral("-30"));
        // -30 degrees is 330 on the wheel: red's marker moves where blue's was at 90 degrees.
        QCOMPARE(form.RC->pos(), QPoint(52, 14));
        form.bResetClick();
        QCOMPARE(form.Angle(), 0);
        QCOMPARE(form.StaticText1->text(), QStringLiteral("0"));
        QCOMPARE(form.RC->pos(), QPoint(78, 8));
    }

    void wheelMarkersUseTheWheelsOwnPi()
    {
        TMDIChild* child = fixture_.Make(ColourBands(40, 40));
        TShikisouForm form(&fixture_.Main());
        form.Setup(child);
        // Fixed dots at 0.7 of the radius, moving ones on the rim, truncated toward zero.
        QCOMPARE(form.RO->pos(), QPoint(78, 23));
        QCOMPARE(form.GO->pos(), QPoint(108, 75));
        QCOMPARE(form.BO->pos(), QPoint(47, 75));
        QCOMPARE(form.RC->pos(), QPoint(78, 8));
        // These points fit a centre at (78, 58) and a radius of 50. Green at 120 degrees comes to
        // 58 + 24.997, cut to 82, while blue at 240 comes to 58 + 25.005, cut to 83: the short pi
        // parts two heights that should be equal.
        QCOMPARE(form.GC->pos(), QPoint(121, 82));
        QCOMPARE(form.BC->pos(), QPoint(34, 83));
        // With pi taken as 3.1415, 90 degrees falls just short of the horizontal: 127, not 128.
        form.TrackBar->setValue(90);
        QCOMPARE(form.RC->pos(), QPoint(127, 57));
        QCOMPARE(form.GC->pos(), QPoint(53, 101));
        QCOMPARE(form.BC->pos(), QPoint(52, 14));
        // The fixed letters keep their place when the angle changes.
        QCOMPARE(form.RO->pos(), QPoint(78, 23));
    }

    // Each of Ｒ, Ｇ and Ｂ is written once on the wheel: the rim markers carry the letters, the
    // starting places are unlettered dots.
    void eachColourLetterShowsOnce()
    {
        TMDIChild* child = fixture_.Make(ColourBands(40, 40));
        TShikisouForm form(&fixture_.Main());
        form.Setup(child);
        for (const QString& letter : {QStringLiteral("Ｒ"), QStringLiteral("Ｇ"), QStringLiteral("Ｂ")}) {
            int shown = 0;
            for (const QLabel* label : form.findChildren<QLabel*>())
                if (label->text() == letter) ++shown;
            QCOMPARE(shown, 1);
        }
        for (const QLabel* origin : {form.RO, form.GO, form.BO}) QVERIFY(!origin->pixmap().isNull());
    }

    void previewFitsItsSquare()
    {
        TMDIChild* child = fixture_.Make(ColourBands(200, 300)); // preview image 133 x 200
        TShikisouForm form(&fixture_.Main());
        form.Setup(child);
        QCOMPARE(form.Preview().Width(), 66);
        QCOMPARE(form.Preview().Height(), 100);
        // The longer side fills the square of 100 and the width becomes 133 x 100 / 200 = 66.5,
        // cut to 66. The 34 left over are halved, so the picture starts at 164 + 17 = 181.
        QCOMPARE(form.previewFrame->PreviewPosition(), QPoint(164 + (100 - 66) / 2, 8));
    }

    void refusesPicturesBelowSixteenBits()
    {
        TMDIChild* child = fixture_.Make(MakeDib8Gray(20, 20, [](int x, int) { return x * 10; }));
        const ImageBlock before = ImgKitCopy(child->picture, "", "");
        balance_commands::mShikisouClick(fixture_.Main());
        // The command turns the picture down before its window opens, so no window is counted.
        QCOMPARE(fixture_.Shown(), 0);
        QVERIFY(SamePixels(child->picture, before));
        QCOMPARE(child->UndoCount(), 0);
    }

private:
    UiFixture fixture_;
};

QTEST_MAIN(TShikisouFormTest)
#include "TShikisouForm_test.moc"
