// The RGB balance window: the keep-luminance offsets seen in the pixels, the preview and its
// labels, reset, and the suppress flag the sepia command relies on.

#include <QLabel>
#include <QSlider>
#include <QTest>

#include "adjust/TRGB_Form.h"
#include "adjust/balance_commands.h"
#include "widgets/RadioGroup.h"
#include "tests/support/ui_fixture.h"

class TRGB_FormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { fixture_.Init(); }
    void cleanup() { fixture_.Cleanup(); }

    // Each row gives the keep-luminance choice, the three slider values and the offsets that must
    // reach the pixels. QtTest runs the test once per row, with init and cleanup around each run.
    void okPassesTheKeepLuminanceOffsets_data()
    {
        QTest::addColumn<int>("kido");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("er");
        QTest::addColumn<int>("eg");
        QTest::addColumn<int>("eb");
        // With keep on, each offset loses half the sum of the other two: red 30 - (0 - 30) / 2 =
        // 45, green 0 - (30 - 30) / 2 = 0, blue -30 - (30 + 0) / 2 = -45.
        QTest::newRow("keep") << 1 << 30 << 0 << -30 << 45 << 0 << -45;
        QTest::newRow("plain") << 0 << 30 << 0 << -30 << 30 << 0 << -30;
        // Each half truncates toward zero: 25 - (-15 + 0) / 2 = 32, -15 - (25 + 0) / 2 = -27.
        QTest::newRow("keep_truncates") << 1 << 25 << -15 << 0 << 32 << -27 << -5;
    }
    void okPassesTheKeepLuminanceOffsets()
    {
        QFETCH(int, kido);
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        QFETCH(int, er);
        QFETCH(int, eg);
        QFETCH(int, eb);
        TMDIChild* child = fixture_.Make(MakeDib24(40, 30, Gray(100)));
        // Both expected images are made before the window opens, because OK replaces the picture
        // and the preview they are derived from.
        const ImageBlock expected = WithRgb(child->picture, er, eg, eb);
        const ImageBlock expectedPreview = WithRgb(child->previewImage, er, eg, eb);
        // Guards the test itself: if the offsets left the picture unchanged, the later comparisons
        // would pass without proving anything.
        QVERIFY(!SamePixels(expected, child->picture));

        // The checks sit in a lambda without a return value, because QCOMPARE and QVERIFY leave
        // the enclosing function with a plain return on failure. They would not compile in the
        // driver below, which returns the dialog's result.
        auto drive = [&](TRGB_Form& form) {
            QCOMPARE(form.rgKido->ItemIndex(), 1); // starts at "する"
            form.rgKido->SetItemIndex(kido);
            form.rgKidoClick();
            form.TrackBarR->setValue(r);
            form.TrackBarG->setValue(g);
            form.TrackBarB->setValue(b);
            QVERIFY(SamePixels(form.ShownPreview(), expectedPreview));
            QCOMPARE(form.StaticText1->text(), QStringLiteral("%1 %").arg(r));
            QCOMPARE(form.StaticText3->text(), QStringLiteral("%1 %").arg(b));
            form.bOKClick();
        };
        fixture_.Drive([&](QDialog& dialog) {
            drive(dynamic_cast<TRGB_Form&>(dialog));
            return dialog.result();
        });
        balance_commands::RBG1Click(fixture_.Main());
        QCOMPARE(fixture_.Shown(), 1);
        QVERIFY(SamePixels(child->picture, expected));
        // The child's stored preview must change together with the picture, since the next
        // adjustment window starts from it.
        QVERIFY(SamePixels(child->previewImage, expectedPreview));
        QCOMPARE(child->UndoCount(), 1);
        QVERIFY(!fixture_.Main().WaitMessage()->isVisible());
    }

    void resetShowsTheUnchangedPreview()
    {
        TMDIChild* child = fixture_.Make(ColourBands(60, 40));
        TRGB_Form form(&fixture_.Main());
        form.Setup(child);
        QCOMPARE(form.StaticText2->text(), QStringLiteral("0 %"));
        // A 60 x 40 picture fitted to a width of 200 is 133 high (200 * 40 / 60, truncated).
        // Centring it in a height of 200 leaves 67 / 2 = 33 above, so y is 8 + 33 = 41.
        QCOMPARE(form.PreviewPosition(), QPoint(288, 8 + (200 - 133) / 2));
        form.TrackBarG->setValue(-40);
        QVERIFY(!SamePixels(form.ShownPreview(), child->previewImage));
        QCOMPARE(form.StaticText2->text(), QStringLiteral("-40 %"));
        form.bResetClick();
        QCOMPARE(form.TrackBarG->value(), 0);
        QCOMPARE(form.StaticText2->text(), QStringLiteral("0 %"));
        // Reset must bring back the exact preview, not one computed from the tinted pixels, where
        // clipped values would be lost.
        QVERIFY(SamePixels(form.ShownPreview(), child->previewImage));
        form.bCancelClick();
        QCOMPARE(child->UndoCount(), 0);
    }

    void suppressedFormTintsWithoutPreviewOrUndo()
    {
        TMDIChild* child = fixture_.Make(MakeDib24(20, 20, Gray(120)));
        const ImageBlock expected = WithRgb(child->picture, 30, 0, -30);
        TRGB_Form form(&fixture_.Main());
        form.Setup(child);
        // Suppressing comes after Setup and before the sliders move, so the preview must still
        // equal the child's at the end. OK still tints the full picture but adds no undo step.
        form.SetSuppressed(true);
        // Index 0 passes the sliders on unchanged. With the starting index 1 the offsets would
        // become 45, 0 and -45 and miss the expected picture.
        form.rgKido->SetItemIndex(0);
        form.TrackBarR->setValue(30);
        form.TrackBarB->setValue(-30);
        QVERIFY(SamePixels(form.ShownPreview(), child->previewImage));
        form.bOKClick();
        QVERIFY(SamePixels(child->picture, expected));
        QCOMPARE(child->UndoCount(), 0);
    }

private:
    UiFixture fixture_;
};

QTEST_MAIN(TRGB_FormTest)
#include "TRGB_Form_test.moc"
