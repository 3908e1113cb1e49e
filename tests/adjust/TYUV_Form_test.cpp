// The YUV balance window: the YUV to RGB offsets seen in the pixels, and the preview reduced to
// its 100 x 100 square and centred there.

#include <QLabel>
#include <QSlider>
#include <QTest>

#include "widgets/PreviewFrame.h"
#include "adjust/TYUV_Form.h"
#include "adjust/balance_commands.h"
#include "tests/support/ui_fixture.h"

class TYUV_FormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { fixture_.Init(); }
    void cleanup() { fixture_.Cleanup(); }

    // Y moves all three channels alike, V moves red and green, and U moves green and blue. The
    // numbers fit the usual YUV factors cut toward zero: V = 10 gives 11.4 and -5.8, expected as
    // 11 and -5; U = -20 gives 7.9 and -40.6, expected as 7 and -40.
    void okPassesTheYuvOffsets_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("u");
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("er");
        QTest::addColumn<int>("eg");
        QTest::addColumn<int>("eb");
        QTest::newRow("brightness") << 10 << 0 << 0 << 10 << 10 << 10;
        QTest::newRow("redness") << 0 << 0 << 10 << 11 << -5 << 0;
        QTest::newRow("blueness_down") << 0 << -20 << 0 << 0 << 7 << -40;
    }
    void okPassesTheYuvOffsets()
    {
        QFETCH(int, y);
        QFETCH(int, u);
        QFETCH(int, v);
        QFETCH(int, er);
        QFETCH(int, eg);
        QFETCH(int, eb);
        // Grey 100 leaves room for the offsets: the channels end between 60 and 111, so clipping
        // cannot hide a wrong one.
        TMDIChild* child = fixture_.Make(MakeDib24(30, 30, Gray(100)));
        const ImageBlock expected = WithRgb(child->picture, er, eg, eb);
        auto drive = [&](TYUV_Form& form) {
            form.TrackBarY->setValue(y);
            form.TrackBarU->setValue(u);
            form.TrackBarV->setValue(v);
            QCOMPARE(form.Offsets(), (RgbOffsets{er, eg, eb}));
            QCOMPARE(form.StaticText3->text(), QStringLiteral("%1 %").arg(v));
            form.bOKClick();
        };
        // Must be set before the command runs, since it stands in for the modal loop the command
        // enters. The reference cast throws if another kind of window appears.
        fixture_.Drive([&](QDialog& dialog) {
            drive(dynamic_cast<TYUV_Form&>(dialog));
            return dialog.result();
        });
        balance_commands::mYUVClick(fixture_.Main());
        QCOMPARE(fixture_.Shown(), 1);
        QVERIFY(SamePixels(child->picture, expected));
        QCOMPARE(child->UndoCount(), 1);
    }

    void previewFitsItsSquareAndFollowsTheSliders()
    {
        TMDIChild* child = fixture_.Make(ColourBands(300, 200)); // preview image 200 x 133
        TYUV_Form form(&fixture_.Main());
        form.Setup(child);
        // The 200 x 133 preview image is halved to fit: 133 / 2 is 66.5, cut to 66. The 34 rows
        // left over put it 17 below the top of the square.
        QCOMPARE(form.Preview().Width(), 100);
        QCOMPARE(form.Preview().Height(), 66);
        QCOMPARE(form.previewFrame->PreviewPosition(), QPoint(288, 8 + (100 - 66) / 2));
        const ImageBlock start = ImgKitCopy(form.Preview(), "", "");
        form.TrackBarU->setValue(20);
        QVERIFY(!SamePixels(form.Preview(), start));
        // U = 20 gives -7 for green and 40 for blue, applied to the starting preview.
        QVERIFY(SamePixels(form.Preview(), WithRgb(start, 0, -7, 40)));
        form.bResetClick();
        // Reset must bring back the exact starting pixels, not merely put the slider at 0.
        QVERIFY(SamePixels(form.Preview(), start));
        QCOMPARE(form.StaticText2->text(), QStringLiteral("0 %"));
    }

private:
    UiFixture fixture_;
};

QTEST_MAIN(TYUV_FormTest)
#include "TYUV_Form_test.moc"
