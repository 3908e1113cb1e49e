// The histogram display and the histogram correction window: drawing, channel buttons, the range
// bar and marker drags with their limits, the gamma from the marker, automatic levels, OK.

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "adjust/THistForm.h"
#include "adjust/THistFuncForm.h"
#include "tests/support/ui_fixture.h"

namespace {

// Columns of the histogram picture that hold a pixel of colour c.
int ColumnsWith(const QImage& image, QColor c)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == c) {
                ++n;
                break;
            }
    return n;
}

} // namespace

// Drives the windows through their own handlers, mostly without showing them. Open() prepares the
// correction window, the mouse methods of Panel2 move the range bar and those of Label4 the
// marker, and bOKClick() writes the result into the child's picture. Expected pixels are therefore
// copied or computed before OK.
class THistFuncFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() before and cleanup() after every test function, so undo counts and
    // pictures start fresh each time.
    void init() { bed_.Init(); }
    void cleanup() { bed_.Cleanup(); }

    void histogramLinesAreScaledToTheTallestBin()
    {
        // 30 pixels at 10 and 10 at 200: the bin of 10 fills the height, the other a third of it.
        TMDIChild* child = bed_.Make(MakeDib24(8, 5, [](int x, int y) { return Gray(x + 8 * y < 30 ? 10 : 200); }));
        child->ComputeHistograms();
        THistForm form(&bed_.Main());
        form.Setup(child);
        const QImage& h = form.HistogramImage();
        QCOMPARE(h.size(), QSize(258, 139));
        const QColor grey(128, 128, 128);
        // One column per filled bin; the empty bins must draw nothing in grey.
        QCOMPARE(ColumnsWith(h, grey), 2);
        // First grey row from the top, or -1 for a column without a line, which makes the
        // comparisons below fail instead of reading outside the image.
        const auto top = [&](int x) {
            for (int y = 0; y < h.height(); ++y)
                if (h.pixelColor(x, y) == grey) return y;
            return -1;
        };
        // Bin n is drawn in column n + 1, which leaves a one-pixel margin at both sides of the 258
        // columns. The tallest bin gives 139 - 135 - 2 + 1 = 3, so its line covers rows 3 to 137.
        QCOMPARE(top(10 + 1), 139 - 30 * 135 / 30 - 2 + 1);
        // 10 * 135 / 30 = 45 pixels, so this line starts at row 93 and ends at row 137 like the
        // other.
        QCOMPARE(top(200 + 1), 139 - 10 * 135 / 30 - 2 + 1);
        QCOMPARE(h.pixelColor(11, 137), grey); // lines stand on y = height - 2
        QCOMPARE(h.pixelColor(11, 138), QColor(Qt::white));
    }

    void channelButtonsRedrawInTheirColours()
    {
        TMDIChild* child = bed_.Make(MakeRamp(64, 4));
        child->ComputeHistograms();
        THistForm form(&bed_.Main());
        form.Setup(child);
        QVERIFY(form.rbA->isChecked());
        form.rbR->click();
        QVERIFY(ColumnsWith(form.HistogramImage(), Qt::red) > 0);
        form.rbG->click();
        QVERIFY(ColumnsWith(form.HistogramImage(), QColor(0, 128, 0)) > 0);
        form.rbB->click();
        QVERIFY(ColumnsWith(form.HistogramImage(), Qt::blue) > 0);
        // The image is redrawn from scratch for a channel: the red lines of the earlier click must
        // be gone.
        QCOMPARE(ColumnsWith(form.HistogramImage(), Qt::red), 0);
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }

    void untouchedCorrectionChangesNothingButRecordsUndo()
    {
        TMDIChild* child = bed_.Make(MakeRamp(64, 48));
        // The picture is changed in place by OK, so the reference has to be copied first.
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        const std::unique_ptr<THistFuncForm> window = Open(child);
        THistFuncForm& form = *window;
        QCOMPARE(form.Low(), 0);
        QCOMPARE(form.High(), 255);
        QVERIFY(!form.GammaOn());
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(SamePixels(child->picture, original));
        // OK records an undo step even when the levels 0 to 255 leave the pixels as they were.
        QCOMPARE(child->UndoCount(), 1);
    }

    void barEndsKeepTheirLimits()
    {
        TMDIChild* child = bed_.Make(MakeRamp(64, 48));
        const std::unique_ptr<THistFuncForm> window = Open(child);
        THistFuncForm& form = *window;
        // Left end dragged far left stops at 6 (low -50); the right end stays.
        form.Panel2MouseDown(60);
        form.Panel2MouseMove(-200);
        form.Panel2MouseUp();
        QCOMPARE(form.BarLeft(), 6);
        // 6 - 56 = -50. The right end stayed at 312, so the bar is now 306 wide, which the next
        // press relies on.
        QCOMPARE(form.Low(), -50);
        QCOMPARE(form.High(), 255);
        // Right end beyond 362 stops there.
        form.Panel2MouseDown(6 + 306 + 3);
        form.Panel2MouseMove(6 + 306 + 200);
        QCOMPARE(form.BarLeft() + form.BarWidth(), 362);
        // Squeezing it below 10 pixels is refused.
        form.Panel2MouseMove(6 + 5);
        QCOMPARE(form.BarWidth(), 356);
        form.Panel2MouseUp();
        // A press away from both ends starts nothing.
        form.Panel2MouseDown(150);
        // This would pull the left end away from 6 if the press had begun a drag.
        form.Panel2MouseMove(10);
        QCOMPARE(form.BarLeft(), 6);
        // Low below 0 leaves every pixel as it was, whatever the right end.
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        form.bOKClick();
        QVERIFY(SamePixels(child->picture, original));
    }

    void narrowedBarStretchesAndMarkerFollows()
    {
        TMDIChild* child = bed_.Make(MakeRamp(64, 48));
        const std::unique_ptr<THistFuncForm> window = Open(child);
        THistFuncForm& form = *window;
        const int markerBefore = form.MarkerLeft();
        // The press is 2 pixels off the end and the drag keeps that distance: moving from 58 to 98
        // puts the end at 96, not 98, so low is exactly 40.
        form.Panel2MouseDown(56 + 2);
        form.Panel2MouseMove(56 + 2 + 40); // low 40
        form.Panel2MouseUp();
        QCOMPARE(form.Low(), 40);
        // The marker keeps its 50 percent within the new range: 40 + 10750 / 100 + 31 = 40 + 107 +
        // 31 = 178. The full range would give 0 + 127 + 31 = 158.
        QCOMPARE(form.MarkerLeft(), 40 + 50 * (255 - 40) / 100 + 31);
        QVERIFY(form.MarkerLeft() != markerBefore);
        // Computed before OK, as the stretch must start from the unchanged picture.
        const ImageBlock expected = Expected(child->picture, [](TMDIB& d) { d.StretchLevels(40, 255, 0); });
        form.bOKClick();
        QVERIFY(SamePixels(child->picture, expected));
    }

    void markerAtAQuarterGivesGamma200()
    {
        TMDIChild* child = bed_.Make(MakeRamp(64, 48));
        const std::unique_ptr<THistFuncForm> window = Open(child);
        THistFuncForm& form = *window;
        // label left - bar left + 20 = 64 = a quarter of the 256-pixel bar
        const int start = form.MarkerLeft();
        // The press position is arbitrary, because the marker moves by the difference between
        // press and move. Adding 100 - start therefore lands it on 100 wherever it began.
        form.Label4MouseDown(1000);
        form.Label4MouseMove(1000 + (100 - start));
        form.Label4MouseUp();
        QVERIFY(form.GammaOn());
        QCOMPARE(form.MarkerLeft(), 100);
        QCOMPARE(form.Gamma(), 200);
        // The percentage is measured from another offset than the gamma: 7000 / 255 = 27, although
        // the marker stands at a quarter for the gamma.
        QCOMPARE(form.MarkerPercent(), (100 * 100 - 3000) / 255);
        // The marker stays within the bar.
        form.Label4MouseDown(0);
        form.Label4MouseMove(-500);
        QCOMPARE(form.MarkerLeft(), 56 + 5);
        // Still measured from the press at 0, not from the previous move. The right stop leaves
        // room for the label's own width plus 5 pixels.
        form.Label4MouseMove(+2000);
        QCOMPARE(form.MarkerLeft(), 56 + 256 - 5 - form.Label3->width());
        form.Label4MouseUp();
    }

    void gammaOkMatchesThePreview()
    {
        // Small enough that the preview is the picture itself.
        TMDIChild* child = bed_.Make(MakeRamp(200, 150));
        const std::unique_ptr<THistFuncForm> window = Open(child);
        THistFuncForm& form = *window;
        form.rbG->click();
        // Grabs the right end one pixel inside and pulls it 30 to the left, so OK has to combine
        // narrowed levels, gamma and the green channel.
        form.Panel2MouseDown(56 + 256 - 1);
        form.Panel2MouseMove(56 + 256 - 1 - 30);
        form.Panel2MouseUp();
        form.Label4MouseDown(0);
        form.Label4MouseMove(-40);
        form.Label4MouseUp();
        QVERIFY(form.GammaOn());
        QVERIFY(form.Gamma() > 100); // left of the middle: brightening
        // A copy, so that what the preview showed before OK is what gets compared afterwards.
        const ImageBlock preview = ImgKitCopy(form.ShownPreview(), "", "");
        // Without a visible change here, the equality after OK would prove nothing.
        QVERIFY(!SamePixels(preview, child->picture));
        form.bOKClick();
        QVERIFY(SamePixels(child->picture, preview));
        QCOMPARE(bed_.Bar().maximum(), 2 * 150); // gamma doubles the steps
        // The bar has to reach its maximum, so no row of the 150 goes uncounted.
        QCOMPARE(bed_.Bar().value(), 2 * 150);
    }

    void autoButtonPlacesTheBarOverTheUsedRange()
    {
        // Luminance 20 .. 230 with a thin tail of a few pixels at 5 and 250.
        TMDIChild* child = bed_.Make(MakeDib24(211, 20, [](int x, int y) {
            // Four tail pixels out of 211 * 20 = 4220. They must not widen the range, or low would
            // come out near 5 and high near 250.
            if (y == 0 && x < 2) return Gray(5);
            if (y == 0 && x < 4) return Gray(250);
            return Gray(20 + x);
        }));
        const std::unique_ptr<THistFuncForm> window = Open(child);
        THistFuncForm& form = *window;
        form.Button2Click();
        QVERIFY(std::abs(form.Low() - 20) <= 1);
        QVERIFY(std::abs(form.High() - 230) <= 1);
        QCOMPARE(form.BarLeft(), form.Low() + 56);
        form.bOKClick();
        // Row 10 avoids the tail pixels, which sit in row 0. Column 0 holds 20 and column 210
        // holds 230, the two ends of the used range.
        QCOMPARE(PixelAt(child->picture, 0, 10), Gray(0));
        QCOMPARE(PixelAt(child->picture, 210, 10), Gray(255));
    }

    void resetPutsBarAndMarkerBack()
    {
        TMDIChild* child = bed_.Make(MakeRamp(64, 48));
        const std::unique_ptr<THistFuncForm> window = Open(child);
        THistFuncForm& form = *window;
        const int markerStart = form.MarkerLeft();
        // Both the bar and the marker are moved before the reset, so a reset that forgot one of
        // them would show.
        form.Panel2MouseDown(56);
        form.Panel2MouseMove(90);
        form.Panel2MouseUp();
        form.Label4MouseDown(0);
        form.Label4MouseMove(25);
        form.Label4MouseUp();
        form.bResetClick();
        QCOMPARE(form.BarLeft(), 56);
        QCOMPARE(form.BarWidth(), 256);
        QCOMPARE(form.MarkerLeft(), markerStart);
        QVERIFY(!form.GammaOn());
        // After a reset the shown preview equals the child's own preview again, not a result
        // stretched twice.
        QVERIFY(SamePixels(form.ShownPreview(), child->previewImage));
        form.Button1Click();
        QCOMPARE(form.result(), int(QDialog::Rejected));
        // The drags worked on the preview, so closing without OK leaves no undo step.
        QCOMPARE(child->UndoCount(), 0);
    }

private:
    // The correction window as its command opens it.
    std::unique_ptr<THistFuncForm> Open(TMDIChild* child)
    {
        // The histograms are computed before Setup(), the same order the THistForm tests use.
        child->ComputeHistograms();
        // The window has the main window as parent but is owned by the returned pointer. It is
        // destroyed when the test function returns, before cleanup() takes the fixture down.
        auto form = std::make_unique<THistFuncForm>(&bed_.Main());
        form->Setup(child);
        return form;
    }

    UiFixture bed_;
};

// The .moc include below supplies the meta-object code for a Q_OBJECT class defined in a source
// file; the test does not link without it.
QTEST_MAIN(THistFuncFormTest)
#include "THistFuncForm_test.moc"
