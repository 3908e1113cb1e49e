// The painting window: every run opens one new 24-bit image window from the source taken when
// the command was given, with the progress steps shown; the brush-to-black link; the 34
// remembered values; the clipboard untouched; the "Image View Control" buttons.

#include <functional>

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QObject>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "widgets/RadioGroup.h"
#include "effects/TSaiForm.h"
#include "effects/distort_commands.h"
#include "effects/painting.h"
#include "tests/support/ui_fixture.h"

namespace {

// Exercises the painting window through the same command the user gives: btnSaiClick takes a copy
// of the active picture and shows the window, RunStyle paints that copy into a new image window,
// and closing saves the values and drops the copy. The window object outlives closing and is
// reused, so a pointer from PaintingWindow stays good across a close and a second command.
// Controls are looked up by name, and the "Sai" memory string must be set before the command that
// is to read it.
ImageBlock Scene()
{
    // The remainders keep the channels in 0 to 255, since 39 * 13 = 507 would not fit in a byte.
    return MakeDib24(40, 30, [](int x, int y) { return Rgb{(x * 13) % 256, (y * 17) % 256, (x * y) % 256}; });
}

} // namespace

class TSaiFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        child_ = f_.Make(Scene());
        original_ = ImgKitCopy(child_->picture, "", "");
    }
    void cleanup() { f_.Cleanup(); }

    void runOpensANewWindowFromTheSource()
    {
        distort_commands::btnSaiClick(f_.Main());
        TSaiForm* form = distort_commands::PaintingWindow(f_.Main());
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QVERIFY(!form->isModal());
        // Not modal and on top: the user can bring other image windows to the front while it is
        // open, which is why the source has to be fixed at the command.
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(form->PageControl->currentIndex(), 0);
        QCOMPARE(form->PageControl->tabText(8), QStringLiteral("線画"));
        QGuiApplication::clipboard()->setText(QStringLiteral("keep me"));

        const int before = static_cast<int>(f_.Main().Children().size());
        QVERIFY(form->RunStyle(1));
        QCOMPARE(static_cast<int>(f_.Main().Children().size()), before + 1);
        TMDIChild* made = f_.Main().ActiveChild();
        QCOMPARE(made->Caption(), QStringLiteral("新規画像"));
        // No slider was touched and nothing is remembered, so the values the window opens with
        // must equal DefaultPaintSettings.
        QVERIFY(SameBytes(made->picture, PaintPicture(original_, 1, DefaultPaintSettings(1))));
        QCOMPARE(made->bitDepth, 24);
        QVERIFY(SamePixels(child_->picture, original_)); // no existing picture changes
        QCOMPARE(child_->UndoCount(), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("keep me"));
        QList<int> steps;
        // Ten steps give eleven entries, because step 0 is shown before the first one is done.
        for (int k = 0; k <= 10; ++k) steps.push_back(k);
        QCOMPARE(form->ShownSteps(), steps);
        QCOMPARE(form->ProgressLabelA(1)->text(), QStringLiteral("全 10 工程中  完了"));
        QVERIFY(form->ProgressPanel(1)->isHidden());
        // The window must be usable again once the run ends, or no second run could be started.
        QVERIFY(form->isEnabled());

        // The source was taken when the command was given: a second run with another window in
        // front paints the same picture again.
        form->ImageViewClick(1);
        QVERIFY(form->RunStyle(1));
        QCOMPARE(static_cast<int>(f_.Main().Children().size()), before + 2);
        // Had the run read the active window, it would have painted the first painting again and
        // the bytes would differ from the first result.
        QVERIFY(SameBytes(f_.Main().ActiveChild()->picture, made->picture));
        form->Button1Click();
        // Closing hides the window without destroying it, so form can still be asked for its state
        // here.
        QVERIFY(!form->isVisible());
        QVERIFY(!form->Source());
    }

    void stylesUseTheirTabsValues()
    {
        distort_commands::btnSaiClick(f_.Main());
        TSaiForm* form = distort_commands::PaintingWindow(f_.Main());
        // This slider sits on another tab, yet style 7 reads it as its relief, so changing its
        // name or range also affects that style.
        form->Slider(QStringLiteral("TB6_4"))->setValue(10);
        form->Slider(QStringLiteral("TB7_1"))->setValue(2);
        form->Pen(QStringLiteral("RG7_1"))->SetItemIndex(1);
        const PaintSettings s = form->SettingsOf(7);
        QCOMPARE(s.palette, 2);
        QCOMPARE(s.black, 5);
        QCOMPARE(s.relief, 10); // borrowed from "手法６"
        QCOMPARE(s.pen, 1);
        form->Slider(QStringLiteral("TB21_1"))->setValue(10);
        // The controls for style 9 carry 21 in their names, so a control name cannot be derived
        // from the style number.
        form->Pen(QStringLiteral("RG21_1"))->SetItemIndex(1);
        QVERIFY(form->RunStyle(9));
        const ImageBlock& line = f_.Main().ActiveChild()->picture;
        QVERIFY(SameBytes(line, PaintPicture(original_, 9, form->SettingsOf(9))));
        // The source pixel here is 65, 85, 25, so equal channels can come from the black pen but
        // not from the source.
        const Rgb c = PixelAt(line, 5, 5);
        QVERIFY(c.r == c.g && c.g == c.b); // black pen: grey at 24 bits
        // The number of steps depends on the style: 7 here against 10 for style 1.
        QCOMPARE(form->ShownSteps().back(), 7);
    }

    void brushSetsBlackOnItsTab()
    {
        distort_commands::btnSaiClick(f_.Main());
        TSaiForm* form = distort_commands::PaintingWindow(f_.Main());
        form->Slider(QStringLiteral("TB1_1"))->setValue(4);
        QCOMPARE(form->Slider(QStringLiteral("TB1_3"))->value(), 1); // 5 * 4 - 20 = 0, at least 1
        form->Slider(QStringLiteral("TB1_1"))->setValue(7);
        // 5 * 7 - 20 = 15, above the lower limit, so the rule's value is taken as it is.
        QCOMPARE(form->Slider(QStringLiteral("TB1_3"))->value(), 15);
        form->Slider(QStringLiteral("TB5_1"))->setValue(5);
        QCOMPARE(form->Slider(QStringLiteral("TB5_3"))->value(), 5);
        // The link stays within its tab: moving the brush on tab 5 leaves the black of tab 1
        // alone.
        QCOMPARE(form->Slider(QStringLiteral("TB1_3"))->value(), 15);
        form->Slider(QStringLiteral("TB4_4"))->setValue(9); // 凹凸 is linked to nothing
        // If this slider were linked by the same rule, 9 would have given 25 instead of the
        // unchanged 10.
        QCOMPARE(form->Slider(QStringLiteral("TB4_3"))->value(), 10);
    }

    void thirtyFourValuesRemembered()
    {
        distort_commands::btnSaiClick(f_.Main());
        TSaiForm* form = distort_commands::PaintingWindow(f_.Main());
        form->Slider(QStringLiteral("TB2_1"))->setValue(3);
        form->Pen(QStringLiteral("RG8_1"))->SetItemIndex(1);
        form->move(40, 30);
        form->close();
        const QStringList items = Memory("Sai").split(QLatin1Char(','));
        QCOMPARE(items.size(), 34);
        // Tab 1 comes first: brush 6 at index 0, its black 10 at index 2 and the pen at index 3.
        // Index 4 is TB2_1, set to 3 above.
        QCOMPARE(items.mid(0, 6), (QStringList{"6", "10", "10", "0", "3", "0"}));
        QCOMPARE(items[29], QStringLiteral("1")); // RG8_1
        QCOMPARE(items[30], QStringLiteral("8")); // TB21_1
        // Compared with the real position rather than 40, because the window system may place the
        // window elsewhere.
        QCOMPARE(items[33], QString::number(form->pos().x()));

        // Same order as the saved list, with the last two being top and then left: 50,60 must come
        // back as the point (60, 50).
        SetMemory("Sai", "7,20,15,1,0,0,10,7,1,4,0,1,5,1,7,20,20,10,1,5,5,5,5,0,0,3,1,10,7,0,6,1,50,60");
        distort_commands::btnSaiClick(f_.Main());
        // The command reloads the values into the existing window, so a reopened window must not
        // keep what its sliders showed before.
        QCOMPARE(distort_commands::PaintingWindow(f_.Main()), form); // made once
        QCOMPARE(form->Slider(QStringLiteral("TB1_1"))->value(), 7);
        QCOMPARE(form->Slider(QStringLiteral("TB1_3"))->value(), 15);
        QCOMPARE(form->Pen(QStringLiteral("RG1_1"))->ItemIndex(), 1);
        QCOMPARE(form->Slider(QStringLiteral("TB3_1"))->value(), 10);
        QCOMPARE(form->Slider(QStringLiteral("TB4_3"))->value(), 1); // remembered as it was
        QCOMPARE(form->Slider(QStringLiteral("TB21_1"))->value(), 6);
        QCOMPARE(form->pos(), QPoint(60, 50));
    }

    // Esc, 終了 and the window's close each save the values and free the source copy.
    void everyWayOfClosingSavesAndFreesTheSource()
    {
        // Escape is sent both to a slider and to the window itself, because a key pressed while a
        // child control has the focus must close the window as well.
        const std::function<void(TSaiForm&)> ways[] = {
            [](TSaiForm& form) { QTest::keyClick(form.Slider(QStringLiteral("TB2_1")), Qt::Key_Escape); },
            [](TSaiForm& form) { QTest::keyClick(&form, Qt::Key_Escape); },
            [](TSaiForm& form) { form.Button1->click(); },
            [](TSaiForm& form) { form.close(); },
        };
        int value = 1;
        for (const auto& closeIt : ways) {
            SetMemory("Sai", "");
            distort_commands::btnSaiClick(f_.Main());
            TSaiForm* form = distort_commands::PaintingWindow(f_.Main());
            QVERIFY(form->isVisible() && form->Source());
            // The value goes 2, 3, 4, 5 over the four ways, so a string left by an earlier pass
            // cannot satisfy the check on index 4.
            form->Slider(QStringLiteral("TB2_1"))->setValue(++value);
            closeIt(*form);
            QVERIFY(!form->isVisible());
            QVERIFY(!form->Source());
            const QStringList items = Memory("Sai").split(QLatin1Char(','));
            QCOMPARE(items.size(), 34);
            QCOMPARE(items[4], QString::number(value));
        }
    }

    void paletteSourceStaysAndResultIs24Bits()
    {
        // The picture is exchanged before the command, since the command is the moment the source
        // is copied.
        f_.SetPicture(child_, MakeDib8Gray(24, 18, [](int x, int y) { return (x * 9 + y * 4) % 256; }));
        distort_commands::btnSaiClick(f_.Main());
        TSaiForm* form = distort_commands::PaintingWindow(f_.Main());
        QVERIFY(form->RunStyle(3));
        QCOMPARE(child_->picture.BitCount(), 8);
        QCOMPARE(f_.Main().ActiveChild()->picture.BitCount(), 24);
    }

    void imageViewButtonsReachTheActiveWindow()
    {
        distort_commands::btnSaiClick(f_.Main());
        TSaiForm* form = distort_commands::PaintingWindow(f_.Main());
        QVERIFY(form->RunStyle(2));
        TMDIChild* made = f_.Main().ActiveChild();
        const int zoom = made->zoomStep;
        // findChild gives null for an unknown name, so these object names must stay as they are in
        // the window.
        form->findChild<QPushButton*>(QStringLiteral("SpeedButton4"))->click();
        QVERIFY(made->zoomStep != zoom);
        // A copy is needed because the gamma button changes this window's picture in place.
        const ImageBlock before = ImgKitCopy(made->picture, "", "");
        form->findChild<QPushButton*>(QStringLiteral("SpeedButton7"))->click(); // gamma up
        QVERIFY(!SamePixels(made->picture, before));
        // Two clicks but one undo step: zooming changes the view and is not recorded, gamma
        // changes the pixels and is.
        QCOMPARE(made->UndoCount(), 1);
    }

    void commandWithoutWindowDoesNothing()
    {
        child_->closeWithoutAsking = true;
        child_->close();
        // Lets events queued by the close run before the command looks for an image window.
        QCoreApplication::processEvents();
        distort_commands::btnSaiClick(f_.Main());
        // The window is not even created when there is no picture to take as the source.
        QVERIFY(!distort_commands::PaintingWindow(f_.Main()));
    }

    void toolButtonAndMenuItemOpenTheWindow()
    {
        QAbstractButton* button = f_.Main().ToolButton(QStringLiteral("btnSai"));
        QVERIFY(button);
        // The signal is emitted directly because click() does nothing on a disabled button.
        Q_EMIT button->clicked(); // its row stays disabled until the normal screen shows it
        TSaiForm* form = distort_commands::PaintingWindow(f_.Main());
        QVERIFY(form && form->isVisible());
        form->hide();
        f_.Main().Action(QStringLiteral("S3"))->trigger();
        // The menu item must bring back the hidden window rather than make a second one.
        QCOMPARE(distort_commands::PaintingWindow(f_.Main()), form);
        QVERIFY(form->isVisible());
    }

private:
    UiFixture f_;
    TMDIChild* child_ = nullptr;
    ImageBlock original_;
};

QTEST_MAIN(TSaiFormTest)
#include "TSaiForm_test.moc"
