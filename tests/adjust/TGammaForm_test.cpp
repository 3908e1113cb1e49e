// The four one-slider tone windows (brightness, contrast, gamma, saturation) and the tool-window
// shape they share: keys, Cancel, the preview, the wait-message rules, 8-bit pictures.

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "adjust/TContrastForm.h"
#include "adjust/TGammaForm.h"
#include "adjust/TKidoForm.h"
#include "adjust/TSaidoForm.h"
#include "tests/support/ui_fixture.h"

// Puts the four one-slider tone dialogs through the same steps by way of their common base,
// ToneSliderForm. MakeForm turns a row's kind number into a dialog, Setup ties it to an image
// window, the slider redraws the preview, and OK or Cancel ends it. Setup must run before the
// slider is moved, as it supplies the picture and the start value. Besides the picture, the tests
// watch what a dialog leaves behind in shared places: the undo list, the image window's preview
// and the main window's wait message with its progress bar.
class TGammaFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { bed_.Init(); }
    void cleanup() { bed_.Cleanup(); }

    void enterAppliesLikeOkWhereverTheFocusIs()
    {
        TMDIChild* child = bed_.Make(MakeRamp(64, 48));
        // The reference comes from the kit's own contrast call, made before the form gets the
        // picture.
        const ImageBlock expected = Expected(child->picture, [](TMDIB& d) { d.AdjustContrast(40); });
        TContrastForm form(&bed_.Main());
        form.Setup(child);
        form.TrackBar->setValue(40);
        QCOMPARE(form.StaticText1->text(), QStringLiteral("40 %"));
        // Sent to the slider: the window still sees Enter first.
        QTest::keyClick(form.TrackBar, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(SamePixels(child->picture, expected));
        QCOMPARE(child->UndoCount(), 1);
    }

    void escapeAndCancelLeavePictureAndUndoAlone_data()
    {
        // Each of the four kinds is left once by the button and once by Escape, giving eight rows.
        // The numbers are those of MakeForm.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("escape");
        for (int kind = 0; kind < 4; ++kind) {
            QTest::addRow("form%d_cancel", kind) << kind << false;
            QTest::addRow("form%d_escape", kind) << kind << true;
        }
    }
    void escapeAndCancelLeavePictureAndUndoAlone()
    {
        QFETCH(int, kind);
        QFETCH(bool, escape);
        TMDIChild* child = bed_.Make(MakeRamp(64, 48));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        std::unique_ptr<ToneSliderForm> form = MakeForm(kind);
        form->Setup(child);
        const ImageBlock unchanged = ImgKitCopy(form->ShownPreview(), "", "");
        // Ends on 17, which is no dialog's start value, so the preview must differ from the first
        // one. setValue limits a number to the slider's range.
        for (int v : {form->TrackBar->minimum(), 30, form->TrackBar->maximum(), 17}) form->TrackBar->setValue(v);
        QVERIFY(!SamePixels(form->ShownPreview(), unchanged)); // the preview followed the slider
        if (escape) QTest::keyClick(form->TrackBar, Qt::Key_Escape);
        else form->bCancel->click();
        QCOMPARE(form->result(), int(QDialog::Rejected));
        QVERIFY(SamePixels(child->picture, original));
        QCOMPARE(child->UndoCount(), 0);
        // The modification count has to stay at 0 too, so that a cancelled dialog does not mark
        // the picture as changed.
        QCOMPARE(child->history.Modifications(), 0);
    }

    void setupShowsTheStartValueAndResetReturnsToIt_data()
    {
        // Start is the neutral value: gamma counts from 100 percent, the other three from 0.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("start");
        QTest::newRow("brightness") << 0 << 0;
        QTest::newRow("contrast") << 1 << 0;
        QTest::newRow("gamma") << 2 << 100;
        QTest::newRow("saturation") << 3 << 0;
    }
    void setupShowsTheStartValueAndResetReturnsToIt()
    {
        QFETCH(int, kind);
        QFETCH(int, start);
        TMDIChild* child = bed_.Make(MakeRamp(64, 48));
        std::unique_ptr<ToneSliderForm> form = MakeForm(kind);
        form->Setup(child);
        QCOMPARE(form->TrackBar->value(), start);
        QCOMPARE(form->StaticText1->text(), QStringLiteral("%1 %").arg(start));
        // At the start value the dialog's preview equals the image window's own, pixel for pixel;
        // after the reset it must do so again.
        QVERIFY(SamePixels(form->ShownPreview(), child->previewImage));
        form->TrackBar->setValue(start + 10);
        form->bReset->click();
        QCOMPARE(form->TrackBar->value(), start);
        QCOMPARE(form->StaticText1->text(), QStringLiteral("%1 %").arg(start));
        QVERIFY(SamePixels(form->ShownPreview(), child->previewImage));
    }

    void contrastMinus100GivesMidGrey()
    {
        TMDIChild* child = bed_.Make(MakeRamp(40, 30));
        TContrastForm form(&bed_.Main());
        form.Setup(child);
        // The lower end removes the contrast entirely, so the whole ramp collapses to grey 128.
        form.TrackBar->setValue(-100);
        form.bOKClick();
        QVERIFY(SamePixels(child->picture, MakeDib24(40, 30, Gray(128))));
        // OK also has to rebuild the image window's preview, not just the picture.
        QCOMPARE(PixelAt(child->previewImage, 3, 3), Gray(128));
    }

    void gammaOfHundredStillRecordsAnUndoStep()
    {
        TMDIChild* child = bed_.Make(MakeRamp(40, 30));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        TGammaForm form(&bed_.Main());
        form.Setup(child);
        // Gamma 100 leaves the pixels as they are, yet OK is carried out like any other value and
        // adds its undo step.
        form.bOKClick();
        QVERIFY(SamePixels(child->picture, original));
        QCOMPARE(child->UndoCount(), 1);
    }

    void okPreviewMatchesPicture_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        QTest::newRow("brightness") << 0 << 30;
        QTest::newRow("contrast") << 1 << -35;
        QTest::newRow("gamma") << 2 << 170;
        QTest::newRow("saturation") << 3 << 60;
    }
    void okPreviewMatchesPicture()
    {
        // A picture no larger than the preview: preview and picture go through the same operation.
        QFETCH(int, kind);
        QFETCH(int, value);
        TMDIChild* child = bed_.Make(MakeRamp(200, 120));
        std::unique_ptr<ToneSliderForm> form = MakeForm(kind);
        form->Setup(child);
        form->TrackBar->setValue(value);
        const ImageBlock preview = ImgKitCopy(form->ShownPreview(), "", "");
        // Guards against a slider value without effect, which would let the comparisons below pass
        // on an unchanged picture.
        QVERIFY(!SamePixels(preview, child->picture));
        form->bOKClick();
        QVERIFY(SamePixels(child->picture, preview));
        QVERIFY(SamePixels(child->previewImage, preview)); // the image window's preview was rebuilt
    }

    void eightBitPictureChangesOnlyItsTable_data()
    {
        // Only contrast, gamma and saturation have rows; brightness is not covered by this rule.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        QTest::newRow("contrast") << 1 << 50;
        QTest::newRow("gamma") << 2 << 150;
        QTest::newRow("saturation") << 3 << -60;
    }
    void eightBitPictureChangesOnlyItsTable()
    {
        QFETCH(int, kind);
        QFETCH(int, value);
        // Four table entries in diagonal stripes, one of them a neutral grey.
        TMDIChild* child =
            bed_.Make(MakeDibIndexed(16, 8, 8, {{200, 40, 40}, {30, 160, 90}, {90, 90, 90}, {250, 250, 10}},
                                     [](int x, int y) { return (x + y) % 4; }));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        std::unique_ptr<ToneSliderForm> form = MakeForm(kind);
        form->Setup(child);
        form->TrackBar->setValue(value);
        form->bOKClick();
        QCOMPARE(child->picture.BitCount(), 8);
        QCOMPARE(child->bitDepth, 8);
        bool tableChanged = false;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                // The index of each pixel must survive; the colours may change only through the
                // table.
                QCOMPARE(IndexAt(child->picture, x, y), IndexAt(original, x, y));
                // One changed pixel is enough, because an entry can rightly stay the same: a grey
                // has no saturation to reduce.
                tableChanged = tableChanged || PixelAt(child->picture, x, y) != PixelAt(original, x, y);
            }
        QVERIFY(tableChanged);
    }

    void gammaReopensTheWaitMessageContrastLeavesAnOpenOne()
    {
        TMDIChild* child = bed_.Make(MakeRamp(40, 30));
        TfWaitMess* wait = bed_.Main().WaitMessage();
        // Stands for an outer job. The range 999 differs from the picture's 30 rows, so the bar
        // tells who opened the message last.
        wait->Open(QStringLiteral("外側の処理"), 999);
        {
            TContrastForm form(&bed_.Main());
            form.Setup(child);
            form.TrackBar->setValue(20);
            form.bOKClick();
        }
        // An outer job's wait message keeps its range and stays open; the rows still advance it.
        QVERIFY(wait->isVisible());
        QCOMPARE(bed_.Bar().maximum(), 999);
        QCOMPARE(bed_.Bar().value(), 30);
        {
            TGammaForm form(&bed_.Main());
            form.Setup(child);
            form.TrackBar->setValue(120);
            form.bOKClick();
        }
        // Gamma opened the message again with its own range, the 30 rows, and closed it at the
        // end, so the outer job's 999 is gone.
        QVERIFY(!wait->isVisible());
        QCOMPARE(bed_.Bar().maximum(), 30);
        QCOMPARE(bed_.Bar().value(), 30);
    }

    void ownWaitMessageRunsToTheHeightAndCloses()
    {
        TMDIChild* child = bed_.Make(MakeRamp(40, 30));
        TSaidoForm form(&bed_.Main());
        form.Setup(child);
        form.TrackBar->setValue(20);
        form.bOKClick();
        // With no message open beforehand, the dialog opens its own, counts one step for each of
        // the 30 rows and closes it.
        QVERIFY(!bed_.Main().WaitMessage()->isVisible());
        QCOMPARE(bed_.Bar().maximum(), 30);
        QCOMPARE(bed_.Bar().value(), 30);
        QVERIFY(form.isEnabled()); // enabled again after the apply
    }

    void narrowPreviewIsCentredInItsFrame()
    {
        TMDIChild* child = bed_.Make(MakeRamp(50, 200));
        TKidoForm form(&bed_.Main());
        form.Setup(child);
        QCOMPARE(form.ShownPreview().Width(), 50);
        // The 50 x 200 preview keeps its size in a 200-pixel square starting at 8, 8, so (200 -
        // 50) / 2 = 75 pixels are left free on either side.
        QCOMPARE(form.PreviewPosition(), QPoint(8 + 75, 8));
        QVERIFY(form.Shape1 != nullptr);
        // The frame lies one pixel outside that square on each side, hence 7 and 202.
        QCOMPARE(form.Shape1->geometry(), QRect(7, 7, 202, 202));
    }

    void palettedDisplayShowsAnEightBitPreviewOnly()
    {
        // Pretends the display has a 256-colour palette. It must be set before the image window
        // and the form build their previews.
        ImgKitSetSystemPaletteForTesting(256);
        TMDIChild* child = bed_.Make(MakeRamp(64, 48));
        TSaidoForm form(&bed_.Main());
        form.Setup(child);
        QCOMPARE(form.ShownPreview().BitCount(), 8);
        form.TrackBar->setValue(30);
        QCOMPARE(form.ShownPreview().BitCount(), 8);
        form.bOKClick();
        // Only the preview is reduced for such a display; the picture itself is processed and kept
        // at 24 bits.
        QCOMPARE(child->picture.BitCount(), 24);
    }

    void windowIsCentredOnTheMainWindow()
    {
        TMDIChild* child = bed_.Make(MakeRamp(64, 48));
        TGammaForm form(&bed_.Main());
        form.Setup(child);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Called again once the window is exposed, because the size of the window frame, which the
        // centring needs, is known only then.
        form.FormShow();
        const QRect m = bed_.Main().frameGeometry();
        QCOMPARE(form.frameGeometry().left(), m.left() + (m.width() - form.frameGeometry().width()) / 2);
        QCOMPARE(form.frameGeometry().top(), m.top() + (m.height() - form.frameGeometry().height()) / 2);
        form.bCancelClick();
    }

private:
    // Maps the kind numbers of the data rows to dialogs: 0 brightness, 1 contrast, 2 gamma. Any
    // other number gives saturation, so a new kind needs its own case. The caller owns the dialog.
    std::unique_ptr<ToneSliderForm> MakeForm(int kind)
    {
        switch (kind) {
        case 0: return std::make_unique<TKidoForm>(&bed_.Main());
        case 1: return std::make_unique<TContrastForm>(&bed_.Main());
        case 2: return std::make_unique<TGammaForm>(&bed_.Main());
        default: return std::make_unique<TSaidoForm>(&bed_.Main());
        }
    }

    UiFixture bed_;
};

QTEST_MAIN(TGammaFormTest)
#include "TGammaForm_test.moc"
