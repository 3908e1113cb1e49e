// The tone commands as the main window runs them: quick steps and their senders, the full
// windows, the one-click corrections, the noise removals and the correction settings dialog.

#include <QAbstractButton>
#include <QAction>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "adjust/TContrastForm.h"
#include "adjust/TGammaForm.h"
#include "adjust/THistForm.h"
#include "adjust/THistFuncForm.h"
#include "adjust/TKidoForm.h"
#include "adjust/TSaidoForm.h"
#include "adjust/tone_commands.h"
#include "widgets/PictureButton.h"
#include "app/TOptionForm.h"
#include "services/settings_store.h"
#include "tests/support/ui_fixture.h"

namespace {

// Averages one channel over the whole picture; the member pointer picks it, as in &Rgb::b. The
// picture needs at least one pixel, since the sum is divided by the pixel count.
double MeanOf(const ImageBlock& image, int Rgb::*channel)
{
    double sum = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) sum += PixelAt(image, x, y).*channel;
    return sum / (image.Width() * image.Height());
}

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each of them and
// around each data row, so no test sees the windows or undo steps of the one before. A typical
// test makes an image window, calls a command on the main window, then compares the picture and
// the undo count with an expected copy made directly with the kit or TMDIB.
class ToneCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { bed_.Init(); }
    void cleanup() { bed_.Cleanup(); }

    void tb07OnGrey128Gives143()
    {
        TMDIChild* child = bed_.Make(MakeDib24(20, 10, Gray(128)));
        QObject* tb07 = bed_.Main().ToolButton(QStringLiteral("tb07"));
        QVERIFY(tb07);
        // One handler serves both gamma buttons and tells them apart by the sender; tb07 stands
        // for gamma 120. 255 * (128 / 255) ^ (1 / 1.2) is about 143.6, which matches the 143 below
        // when cut down.
        tone_commands::tb06Click(bed_.Main(), tb07);
        QCOMPARE(PixelAt(child->picture, 5, 5), Gray(143));
        QCOMPARE(child->UndoCount(), 1);
        QCOMPARE(bed_.Shown(), 0); // no window was shown
        QVERIFY(bed_.Main().Panel4->isEnabled());
    }

    // Supplies the rows for the test of the same name without _data; the order of the columns must
    // match the order of the values streamed in. Toolbar and panel buttons share their values
    // except for saturation, where Image18 and Image17 step by 20 and tb12 and tb13 by 10.
    void quickStepsApplyTheirFixedValues_data()
    {
        QTest::addColumn<int>("handler");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<int>("value");
        const struct {
            int handler;
            const char* sender;
            int value;
        } rows[] = {{6, "tb06", 90},   {6, "Image22", 90},   {6, "tb07", 120},     {6, "Image21", 120},
                    {8, "tb08", -5},   {8, "Image16", -5},   {8, "tb09", 5},       {8, "Image15", 5},
                    {10, "tb10", -10}, {10, "Image20", -10}, {10, "tb11", 10},     {10, "Image19", 10},
                    {12, "tb12", -10}, {12, "tb13", 10},     {12, "Image18", -20}, {12, "Image17", 20}};
        for (const auto& r : rows)
            QTest::addRow("tb%02d_%s", r.handler, r.sender) << r.handler << QString::fromLatin1(r.sender) << r.value;
    }
    void quickStepsApplyTheirFixedValues()
    {
        QFETCH(int, handler);
        QFETCH(QString, sender);
        QFETCH(int, value);
        TMDIChild* child = bed_.Make(MakeRamp(48, 32));
        // The sender may be a panel button or a toolbar button, so the panel is searched first and
        // the toolbar second.
        QObject* from = bed_.Main().PanelButton(sender);
        if (!from) from = bed_.Main().ToolButton(sender);
        QVERIFY(from);
        // Copied before the command runs, because the command changes the child's picture.
        ImageBlock expected = ImgKitCopy(child->picture, "", "");
        {
            TMDIB d(expected);
            switch (handler) {
            case 6: d.AdjustGamma(value); break;
            // The brightness step is scaled for the kit: -5 * 0.05 = -0.25.
            case 8: ImgKitBright(expected, "", "", value * 0.05); break;
            case 10: d.AdjustContrast(value); break;
            default: d.AdjustSaturation(value); break;
            }
        }
        Run(handler, from);
        QVERIFY(SamePixels(child->picture, expected));
        QCOMPARE(child->UndoCount(), 1);
        QCOMPARE(bed_.Shown(), 0);
    }

    void fullWindowsOpenWithoutASenderAndQuickStepsDoNot()
    {
        TMDIChild* child = bed_.Make(MakeRamp(48, 32));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        QStringList opened;
        // Notes the class of each window shown and cancels it, so a command that opens its window
        // must still leave the picture and the undo list alone.
        bed_.Drive([&](QDialog& d) {
            opened << d.metaObject()->className();
            return int(QDialog::Rejected);
        });
        tone_commands::mBrightClick(bed_.Main());
        tone_commands::mContrastClick(bed_.Main());
        tone_commands::G1Click(bed_.Main());
        tone_commands::mSaidoClick(bed_.Main());
        QCOMPARE(opened, (QStringList{"TKidoForm", "TContrastForm", "TGammaForm", "TSaidoForm"}));
        // The right press passes no sender: a quick handler then does nothing at all.
        for (int handler : {6, 8, 10, 12}) Run(handler, nullptr);
        // Nor does a sender that is not one of its own buttons.
        Run(8, bed_.Main().PanelButton(QStringLiteral("Image19")));
        QVERIFY(SamePixels(child->picture, original));
        QCOMPARE(child->UndoCount(), 0);
        // Still the four windows from the menu commands: the quick handlers opened none of their
        // own.
        QCOMPARE(opened.size(), 4);
    }

    void fullWindowAppliesWhatItsUserSet()
    {
        TMDIChild* child = bed_.Make(MakeRamp(48, 32));
        const ImageBlock expected = Expected(child->picture, [](TMDIB& d) { d.AdjustContrast(-30); });
        // Plays the user: moves the slider, presses OK and hands back the result the form has set
        // itself. The cast to a reference throws if a different window is shown, so a wrong window
        // cannot pass unnoticed.
        bed_.Drive([](QDialog& d) {
            auto& form = dynamic_cast<TContrastForm&>(d);
            form.TrackBar->setValue(-30);
            form.bOKClick();
            return form.result();
        });
        tone_commands::mContrastClick(bed_.Main());
        QVERIFY(SamePixels(child->picture, expected));
        QVERIFY(bed_.Main().Panel4->isEnabled());
    }

    void tb12TwiceRecordsTwoUndoSteps()
    {
        TMDIChild* child = bed_.Make(MakeRamp(48, 32));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        ImageBlock expected = Expected(child->picture, [](TMDIB& d) { d.AdjustSaturation(-10); });
        // The second pass starts from the result of the first, as the second click does. A single
        // pass of -20 could differ, because pixel values are rounded to whole levels between the
        // passes.
        expected = Expected(expected, [](TMDIB& d) { d.AdjustSaturation(-10); });
        QObject* tb12 = bed_.Main().ToolButton(QStringLiteral("tb12"));
        tone_commands::tb12Click(bed_.Main(), tb12);
        tone_commands::tb12Click(bed_.Main(), tb12);
        QVERIFY(SamePixels(child->picture, expected));
        QCOMPARE(child->UndoCount(), 2);
        // Two undos must lead back to the start, which shows that the clicks were not merged into
        // one step.
        child->UndoLast();
        child->UndoLast();
        QVERIFY(SamePixels(child->picture, original));
    }

    void auto2IsOneUndoStepAndReducesABlueCast()
    {
        // Red and green span 20 .. 220, blue sits high at 120 .. 250.
        TMDIChild* child = bed_.Make(MakeDib24(201, 20, [](int x, int) {
            return Rgb{20 + x, 20 + x, 120 + x * 130 / 200};
        }));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        // Blue averages about 184.5 and red 120, so the cast starts near 64.5 and has to shrink
        // below about 16.
        const double castBefore = MeanOf(child->picture, &Rgb::b) - MeanOf(child->picture, &Rgb::r);
        tone_commands::mAuto2Click(bed_.Main());
        QCOMPARE(child->UndoCount(), 1);
        const double castAfter = MeanOf(child->picture, &Rgb::b) - MeanOf(child->picture, &Rgb::r);
        QVERIFY2(std::abs(castAfter) < castBefore / 4, qPrintable(QString::number(castAfter)));
        // Each channel reaches both ends (the stretch's floating point may land a hair below 255).
        QVERIFY(PixelAt(child->picture, 200, 5).b >= 254);
        QCOMPARE(PixelAt(child->picture, 0, 5).r, 0);
        // The correction reports three steps for each of the 20 rows, and the bar must end exactly
        // at its maximum.
        QCOMPARE(bed_.Bar().maximum(), 3 * 20);
        QCOMPARE(bed_.Bar().value(), 3 * 20);
        QVERIFY(!bed_.Main().WaitMessage()->isVisible());
        child->UndoLast();
        QVERIFY(SamePixels(child->picture, original));
    }

    void auto1StretchesLuminanceLevels()
    {
        TMDIChild* child = bed_.Make(MakeDib24(101, 10, [](int x, int) { return Gray(60 + x); }));
        Levels levels;
        {
            Histograms h = ComputeHistograms(child->picture);
            // The expected levels come from the same detection, on brightness and with a clip of
            // 3. The test therefore checks that the command joins detection and stretch properly,
            // not the detected numbers themselves.
            levels = DetectLevels(h.brightness, h.pixelCount, 3);
        }
        const ImageBlock expected =
            Expected(child->picture, [&](TMDIB& d) { d.StretchLevels(levels.low, levels.high, 0); });
        tone_commands::mAuto1Click(bed_.Main());
        QVERIFY(SamePixels(child->picture, expected));
        QCOMPARE(child->UndoCount(), 1);
    }

    void autoCorrectionAddsTheOptionsGammaAndColourInTheSameStep()
    {
        // The settings must be in place before the command runs, as it takes the extra gamma and
        // colour offsets from them.
        WriteSetting("GammaInIppatsu", "1");
        WriteSetting("GammaInIppatsuParam", "150");
        WriteSetting("ColorInIppatsu", "1");
        WriteSetting("ColorInIppatsuR", "10");
        WriteSetting("ColorInIppatsuB", "-8");
        TMDIChild* child = bed_.Make(MakeDib24(101, 10, [](int x, int) { return Gray(60 + x); }));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        Histograms h = ComputeHistograms(child->picture);
        const Levels levels = DetectLevels(h.brightness, h.pixelCount, 3);
        // The order matters: stretch, then gamma, then the colour offsets. Each works on the
        // rounded result of the one before, so swapping them would change pixels. Green has no
        // setting here and its offset stays 0.
        ImageBlock expected = Expected(child->picture, [&](TMDIB& d) {
            d.StretchLevels(levels.low, levels.high, 0);
            d.AdjustGamma(150);
        });
        ImgKitRGB(expected, "", "", 10, 0, -8);
        tone_commands::mAuto1Click(bed_.Main());
        QVERIFY(SamePixels(child->picture, expected));
        QCOMPARE(child->UndoCount(), 1);
        // Two steps for each of the 10 rows.
        QCOMPARE(bed_.Bar().maximum(), 2 * 10);
        // One undo takes back stretch, gamma and colour together.
        child->UndoLast();
        QVERIFY(SamePixels(child->picture, original));
    }

    void autoCorrectionOfAPalettePictureIsStillOneStep()
    {
        TMDIChild* child = bed_.Make(MakeDib8Gray(64, 16, [](int x, int) { return 80 + x; }));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        tone_commands::mAuto2Click(bed_.Main());
        // The stretched picture comes back with 24 bits. That change of depth belongs to the same
        // undo step, so the single undo below must restore the 8-bit picture as well.
        QCOMPARE(child->picture.BitCount(), 24);
        QVERIFY(PixelAt(child->picture, 63, 3).r >= 254);
        QCOMPARE(child->UndoCount(), 1);
        child->UndoLast();
        QCOMPARE(child->picture.BitCount(), 8);
        QVERIFY(SamePixels(child->picture, original));
    }

    void noiseRemovalAKeepsTheSizeAndStepsFiveTimesTheHeight()
    {
        TMDIChild* child = bed_.Make(MakeDib24(37, 23, [](int x, int y) { return Gray((x * 31 + y * 17) % 256); }));
        tone_commands::BS1Click(bed_.Main());
        QCOMPARE(child->picture.Width(), 37);
        QCOMPARE(child->picture.Height(), 23);
        QCOMPARE(child->pictureWidth, 37);
        // Five steps per row, 5 * 23 = 115, and the bar has to arrive there.
        QCOMPARE(bed_.Bar().maximum(), 5 * 23);
        QCOMPARE(bed_.Bar().value(), 5 * 23);
        QVERIFY(!bed_.Main().WaitMessage()->isVisible());
        QCOMPARE(child->UndoCount(), 1);
        // The main window and its panel must be usable again once the removal is done.
        QVERIFY(bed_.Main().isEnabled());
        QVERIFY(bed_.Main().Panel4->isEnabled());
    }

    void noiseRemovalBSmoothsAndRemembersTheSoftenSettings()
    {
        TMDIChild* eight = bed_.Make(MakeDib8Gray(16, 16, [](int x, int) { return x * 16; }));
        tone_commands::mScanNoiseClick(bed_.Main());
        QCOMPARE(eight->UndoCount(), 0); // fewer than 16 bits: nothing
        // A refused picture must not store settings either. This has to be checked before the
        // 24-bit run below, which writes the same key.
        QCOMPARE(PeekSetting("Soft", "Dialogs"), std::string());

        // A fine checkerboard of 100 and 110: neighbours differ slightly, so smoothing has
        // something to level out.
        TMDIChild* child = bed_.Make(MakeDib24(16, 16, [](int x, int y) { return Gray((x + y) % 2 ? 100 : 110); }));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        tone_commands::mScanNoiseClick(bed_.Main());
        QCOMPARE(child->UndoCount(), 1);
        QVERIFY(!SamePixels(child->picture, original));
        QCOMPARE(PeekSetting("Soft", "Dialogs"), std::string("1,2,1,50,0"));
    }

    void histogramCommandsOpenTheirWindowsOnFreshHistograms()
    {
        TMDIChild* child = bed_.Make(MakeDib24(10, 10, Gray(77)));
        QStringList opened;
        bed_.Drive([&](QDialog& d) {
            opened << d.metaObject()->className();
            return int(QDialog::Accepted);
        });
        tone_commands::mHistgramClick(bed_.Main());
        tone_commands::mHistFuncClick(bed_.Main());
        QCOMPARE(opened, (QStringList{"THistForm", "THistFuncForm"}));
        // All 100 pixels have the grey 77, so they fall into a single bin.
        QCOMPARE(child->histograms.brightness[77], 100u);
        QCOMPARE(child->histograms.pixelCount, 100);
    }

    void customisingOpensTheOneClickPage()
    {
        // No page has the index -1, so the comparison fails if the window never opens. The index
        // is read while the window is being driven, since the form may be gone once the command
        // returns.
        int page = -1;
        bed_.Drive([&](QDialog& d) {
            auto& form = dynamic_cast<TOptionForm&>(d);
            page = form.PageControl1->currentIndex();
            return int(QDialog::Rejected);
        });
        tone_commands::mAutoCustomClick(bed_.Main());
        // Indexes start at 0, so this is the fourth tab.
        QCOMPARE(page, 3);
    }

    // No image window is made here. The commands must return before they show a dialog or leave
    // the wait message up, even when the sender is a valid button.
    void nothingHappensWithoutAnImageWindow()
    {
        QObject* tb07 = bed_.Main().ToolButton(QStringLiteral("tb07"));
        tone_commands::tb06Click(bed_.Main(), tb07);
        tone_commands::G1Click(bed_.Main());
        tone_commands::mHistFuncClick(bed_.Main());
        tone_commands::mAuto1Click(bed_.Main());
        tone_commands::mAuto2Click(bed_.Main());
        tone_commands::BS1Click(bed_.Main());
        tone_commands::mScanNoiseClick(bed_.Main());
        QCOMPARE(bed_.Shown(), 0);
        QVERIFY(!bed_.Main().WaitMessage()->isVisible());
    }

private:
    // Turns the handler number of a data row into the call; 12 takes the default branch. A null
    // sender is passed on as it is, which the test of the right press relies on.
    void Run(int handler, QObject* sender)
    {
        switch (handler) {
        case 6: tone_commands::tb06Click(bed_.Main(), sender); break;
        case 8: tone_commands::tb08Click(bed_.Main(), sender); break;
        case 10: tone_commands::tb10Click(bed_.Main(), sender); break;
        default: tone_commands::tb12Click(bed_.Main(), sender); break;
        }
    }

    // One fixture object serves all the tests; init() sets it up afresh and cleanup() takes the
    // main window down.
    UiFixture bed_;
};

// Supplies main() with the application object that widgets need. The class with Q_OBJECT is
// declared in this source file, so the generated moc code has to be included after it.
QTEST_MAIN(ToneCommandsTest)
#include "tone_commands_test.moc"
