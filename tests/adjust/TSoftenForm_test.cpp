// The soften window and its command: both methods applied on Enter exactly as the filters give
// them, the enabling rules with the direction switch, the settings under "Soft", Cancel.

#include <QObject>
#include <QProgressBar>
#include <QSlider>
#include <QTest>

#include "adjust/TSoftenForm.h"
#include "adjust/filter_commands.h"
#include "adjust/soften.h"
#include "widgets/RadioGroup.h"
#include "tests/support/ui_fixture.h"

namespace {

// A checkerboard of bright and dim cells, 6 wide and 5 high, with a slight ripple inside each
// cell. Pixel (0,0) is {30,60,90} and (6,0) is {206,190,180}, so there are strong edges as well as
// small differences for the area and threshold settings to tell apart.
ImageBlock Texture(int w, int h)
{
    return MakeDib24(w, h, [](int x, int y) {
        return (x / 6 + y / 5) % 2 ? Rgb{200 + x % 7, 190, 180 - y % 9} : Rgb{30 + (x * y) % 40, 60, 90 + x % 11};
    });
}

// Works out the expected picture by calling the filters directly, with the window's own index
// values as arguments. The source is copied first, so the caller can go on comparing against it.
ImageBlock Softened(const ImageBlock& source, int area, int direction, int degree, int threshold, int method)
{
    ImageBlock out = ImgKitCopy(source, "", "");
    if (method == 0) {
        // In-plane smoothing counts directions the other way round from the radio group: 0 becomes
        // 2, 1 stays 1 and 2 becomes 0. AdjacentAverage below takes the index unchanged.
        InPlaneSmooth(out, source, area, degree, 2 - direction, threshold);
    } else {
        // The average is worked in place on out through the TMDIB, which is gone at the closing
        // brace, before out is returned.
        TMDIB dib(out);
        AdjacentAverage(dib, area, direction, degree, threshold);
    }
    return out;
}

// Sets the controls as a user would, calling each radio group's click handler by hand after its
// index. Direction comes after area and method because their handlers can disable "both" and move
// the selection to 0; chosen earlier, it could be overwritten.
void Choose(TSoftenForm& form, int area, int direction, int degree, int threshold, int method)
{
    form.rgArea->SetItemIndex(area);
    form.rgAreaClick();
    form.rgMethod->SetItemIndex(method);
    form.rgMethodClick();
    form.RadioGroup->SetItemIndex(direction);
    form.RadioGroupClick();
    form.TrackBar->setValue(degree);
    form.tbIki->setValue(threshold);
}

} // namespace

class TSoftenFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so no row sees a
    // picture, undo step or stored setting left by another. original_ is copied before a window
    // can touch the picture.
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        child_ = f_.Make(Texture(40, 30));
        original_ = ImgKitCopy(child_->picture, "", "");
    }
    void cleanup() { f_.Cleanup(); }

    // Both methods run with whole-picture and edges-only areas. The adjacent row on edges uses
    // direction 1, since direction 2 cannot be chosen there.
    void enterAppliesTheChosenMethod_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("degree");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("method");
        QTest::newRow("in-plane, whole, square") << 0 << 2 << 1 << 64 << 0;
        QTest::newRow("in-plane, off edges, column") << 1 << 1 << 3 << 40 << 0;
        QTest::newRow("in-plane, edges only, row") << 2 << 0 << 4 << 20 << 0;
        QTest::newRow("adjacent, whole, both") << 0 << 2 << 3 << 64 << 1;
        QTest::newRow("adjacent, edges only, vertical") << 2 << 1 << 2 << 30 << 1;
    }
    void enterAppliesTheChosenMethod()
    {
        QFETCH(int, area);
        QFETCH(int, direction);
        QFETCH(int, degree);
        QFETCH(int, threshold);
        QFETCH(int, method);
        TSoftenForm form(&f_.Main());
        form.Setup(child_);
        Choose(form, area, direction, degree, threshold, method);
        // Checked against the unfiltered preview before Enter, so a wrong preview is told apart
        // from a wrong result on the full picture.
        QVERIFY(SamePixels(form.ShownPreview(),
                           Softened(form.SourcePreview(), area, direction, degree, threshold, method)));
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const ImageBlock expected = Softened(original_, area, direction, degree, threshold, method);
        // Guards the next check: if these settings left the texture unchanged, a window that
        // applied nothing would pass too.
        QVERIFY(!SamePixels(expected, original_));
        QVERIFY(SamePixels(child_->picture, expected));
        QCOMPARE(child_->UndoCount(), 1);
        // The stored order is area, direction, degree, threshold, method; the second row, for
        // example, must leave "1,1,3,40,0".
        QCOMPARE(Memory("Soft"),
                 QStringLiteral("%1,%2,%3,%4,%5").arg(area).arg(direction).arg(degree).arg(threshold).arg(method));
        // The wait message counted height x degree steps.
        QCOMPARE(f_.Main().WaitMessage()->ProgressBar->maximum(), 30 * degree);
    }

    // Walks through the enabling rules from the defaults. The threshold slider works only when the
    // area is not the whole picture, and "both" (index 2) is barred only when averaging is
    // combined with an edge area.
    void adjacentAveragingOnEdgesGivesUpBothDirections()
    {
        TSoftenForm form(&f_.Main());
        form.Setup(child_);
        QCOMPARE(form.RadioGroup->ItemIndex(), 2);
        QVERIFY(!form.tbIki->isEnabled());
        form.rgArea->SetItemIndex(2);
        form.rgAreaClick();
        QVERIFY(form.tbIki->isEnabled());
        QCOMPARE(form.RadioGroup->ItemIndex(), 2); // in-plane smoothing keeps it
        form.rgMethod->SetItemIndex(1);
        form.rgMethodClick();
        QCOMPARE(form.RadioGroup->ItemIndex(), 0);
        QVERIFY(!form.RadioGroup->ItemEnabled(2));
        form.rgArea->SetItemIndex(0);
        form.rgAreaClick();
        QVERIFY(form.RadioGroup->ItemEnabled(2));
        QVERIFY(!form.tbIki->isEnabled());
        // Going back to the whole picture enables "both" again but does not select it: the
        // direction stays at 0, where the rule had put it.
        QCOMPARE(form.RadioGroup->ItemIndex(), 0);
    }

    void rememberedSettingsComeBack_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown"); // area, direction, degree, threshold, method
        QTest::newRow("nothing stored") << QString() << QStringLiteral("0,2,1,64,0");
        QTest::newRow("stored") << QStringLiteral("1,0,3,100,0") << QStringLiteral("1,0,3,100,0");
        // Stored settings obey the same rule as clicks: area 1 with method 1 cannot keep direction
        // 2, so it comes back as 0 while the other four values survive.
        QTest::newRow("both directions with selective sweeps")
            << QStringLiteral("1,2,2,50,1") << QStringLiteral("1,0,2,50,1");
        // One bad field discards the whole entry. Area 1, degree 3 and threshold 100 are readable,
        // yet the defaults 0, 1 and 64 appear.
        QTest::newRow("unreadable") << QStringLiteral("1,x,3,100,0") << QStringLiteral("0,2,1,64,0");
    }
    void rememberedSettingsComeBack()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        if (!stored.isEmpty()) SetMemory("Soft", stored.toUtf8().constData());
        TSoftenForm form(&f_.Main());
        form.Setup(child_);
        QCOMPARE(QStringLiteral("%1,%2,%3,%4,%5")
                     .arg(form.rgArea->ItemIndex())
                     .arg(form.RadioGroup->ItemIndex())
                     .arg(form.TrackBar->value())
                     .arg(form.tbIki->value())
                     .arg(form.rgMethod->ItemIndex()),
                 shown);
    }

    void cancelLeavesPictureAndUndo()
    {
        TSoftenForm form(&f_.Main());
        form.Setup(child_);
        // Moves every setting away from its default first, so that cancelling has something to
        // throw away.
        Choose(form, 1, 0, 4, 10, 1);
        form.SpeedButton1Click();
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(SamePixels(child_->picture, original_));
        QCOMPARE(child_->UndoCount(), 0);
        QCOMPARE(Memory("Soft"), QString());
    }

    void commandAppliesRememberedSettingsOrShowsTheWindow()
    {
        SetMemory("Soft", "2,1,2,30,1");
        {
            f_.ClearShown();
            // With no sender the command opens its window even though settings are stored. The
            // picture must come out untouched, because the second half compares against original_.
            filter_commands::mSoftenClick(f_.Main(), nullptr);
            QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("SoftenForm")});
            QCOMPARE(child_->UndoCount(), 0);
        }
        QObject label;
        f_.ClearShown();
        // A sender object makes the command apply "2,1,2,30,1" at once, without a window.
        filter_commands::mSoftenClick(f_.Main(), &label);
        QCOMPARE(f_.ShownNames(), QStringList());
        QVERIFY(SamePixels(child_->picture, Softened(original_, 2, 1, 2, 30, 1)));
        QCOMPARE(child_->UndoCount(), 1);
    }

    // A picture the filter refuses (the command makes it full colour first; here the window gets
    // it as it is): nothing is applied, nothing is remembered, the window says so.
    void aFailedApplyRemembersNothing()
    {
        // These stored values differ from the ones chosen below, so an entry overwritten by the
        // failed OK would show.
        SetMemory("Soft", "0,0,3,20,0");
        TMDIChild* grey = f_.Make(MakeDib8Gray(20, 10, [](int x, int) { return x * 10; }));
        const ImageBlock before = ImgKitCopy(grey->picture, "", "");
        TSoftenForm form(&f_.Main());
        form.Setup(grey);
        Choose(form, 1, 1, 4, 40, 1);
        // Emptied just before OK, so the single message counted below is the one from the failed
        // apply.
        f_.ClearMessages();
        form.bOKClick();
        QVERIFY(SamePixels(grey->picture, before));
        QCOMPARE(grey->UndoCount(), 0);
        QCOMPARE(Memory("Soft"), QStringLiteral("0,0,3,20,0"));
        QCOMPARE(f_.Messages().size(), 1);
        QVERIFY(f_.Messages().first().startsWith(QStringLiteral("画像処理を実行できませんでした")));

        // The same settings on a picture it takes are remembered.
        TSoftenForm good(&f_.Main());
        // The counterpart on the 24-bit picture shows that it was the grey picture, not the
        // settings, that kept them from being stored.
        good.Setup(child_);
        Choose(good, 1, 1, 4, 40, 1);
        good.bOKClick();
        QCOMPARE(Memory("Soft"), QStringLiteral("1,1,4,40,1"));
    }

private:
    UiFixture f_;
    TMDIChild* child_ = nullptr;
    ImageBlock original_;
};

QTEST_MAIN(TSoftenFormTest)
#include "TSoftenForm_test.moc"
