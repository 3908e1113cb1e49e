// The normal and guidance screens: the panel's spare button and F10 open the menu and tool rows
// and close them again; the guidance pages and their labels; the tool-row customisation window,
// its presets, display order and memories.

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "app/GuideScreen.h"
#include "widgets/PictureButton.h"
#include "app/TTBar.h"
#include "services/toolbar_layout.h"
#include "tests/support/ui_fixture.h"

namespace {

// Sends a press and a release as two events to the widget's own mouse handlers, so it works on
// anything that is a QWidget, with or without a click() method. The point is in the widget's own
// coordinates. The pointer is used at once, so a widget that was looked up by name must have been
// found.
void Press(QWidget* w)
{
    QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
}

// Names of the row's buttons from left to right as they stand on the panel. The order comes from
// x(), not from the entry table, since the two differ. isHidden() is asked instead of isVisible(),
// so the result is also usable while the row's panel is itself hidden, as on the start screen.
// Buttons outside the entry table, such as SpeedButton15, are not listed.
QStringList Shown(TMainForm& main, ToolbarRow row)
{
    QList<QPair<int, QString>> placed;
    for (const ToolbarEntry& e : ToolbarEntries(row)) {
        QAbstractButton* b = main.ToolButton(QString::fromLatin1(e.button));
        if (b && !b->isHidden()) placed.push_back({b->x(), b->objectName()});
    }
    // Pairs compare by x first and by name second, so the order is fixed even if two buttons share
    // an x.
    std::sort(placed.begin(), placed.end());
    QStringList names;
    for (const auto& p : placed) names.push_back(p.second);
    return names;
}

} // namespace

// Qt Test runs the private slots as test functions, except that init() and cleanup() are reserved
// names run before and after each of them. The tests therefore share f_ but start from a new
// Init(), and none may count on what another one left behind.
class ScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup() { f_.Cleanup(); }

    void image3OpensTheNormalScreenAndClosesIt()
    {
        TMainForm& m = f_.Main();
        QVERIFY(m.MainMenu1->isHidden());
        QVERIFY(m.SpeedPanel->isHidden());
        PictureButton* image3 = m.PanelButton(QStringLiteral("Image3"));
        QVERIFY(image3->Live()); // live without an image window, like the open button
        QCOMPARE(image3->Label(), QStringLiteral("メニュー"));
        // The same button works both ways: the first press goes from Start to Normal, the second
        // one below goes back.
        Press(image3);
        QCOMPARE(m.Screen(), ScreenLayout::Normal);
        QVERIFY(m.MainMenu1->isVisible());
        QVERIFY(m.SpeedPanel->isVisible() && m.SpeedPanel->isEnabled());
        QVERIFY(m.ToolPanel->isVisible()); // Toolbar2Visible is 1 by default
        QVERIFY(m.StatusBar->isVisible());
        QVERIFY(m.Panel4->isVisible());
        Press(image3);
        QCOMPARE(m.Screen(), ScreenLayout::Start);
        QVERIFY(m.MainMenu1->isHidden());
        // Hiding a widget in Qt does not disable it, so the two states are checked one by one.
        QVERIFY(m.SpeedPanel->isHidden() && !m.SpeedPanel->isEnabled());
        QVERIFY(m.ToolPanel->isHidden());
        QVERIFY(m.StatusBar->isHidden());
        // F10 does the same.
        if (CompositorPlacesWindows()) QSKIP("the compositor decides which window has the keys");
        // Window shortcuts reach only the active window in Qt, so the test waits up to two seconds
        // for activation before it sends F10, and fails here on a timeout. Where the skip above is
        // taken, the Image3 half has already been checked.
        m.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m, 2000));
        QTest::keyClick(&m, Qt::Key_F10);
        QCOMPARE(m.Screen(), ScreenLayout::Normal);
        QTest::keyClick(&m, Qt::Key_F10);
        QCOMPARE(m.Screen(), ScreenLayout::Start);
    }

    void theScreenInUseIsRememberedByItsOwnSetting()
    {
        // Plants a value under the old key before the restart. If start-up took its screen from
        // this key, the check for Start below would notice.
        WriteSetting("UIMode", "GUIDANCE"); // written at every exit; never read
        f_.RestartMain();
        QCOMPARE(f_.Main().Screen(), ScreenLayout::Start);
        f_.Main().Image3Click();
        // Main() is asked again after each restart instead of being held in a reference, so the
        // checks read the form that is in use then. Both directions are covered: Normal must
        // survive a restart, and going back to Start must overwrite it.
        f_.RestartMain();
        QCOMPARE(f_.Main().Screen(), ScreenLayout::Normal);
        QVERIFY(f_.Main().SpeedPanel->isVisible());
        f_.Main().Image3Click();
        f_.RestartMain();
        QCOMPARE(f_.Main().Screen(), ScreenLayout::Start);
    }

    void secondRowToggleKeepsItsSetting()
    {
        TMainForm& m = f_.Main();
        m.Image3Click();
        m.ToolButton(QStringLiteral("sbTool"))->setVisible(true);
        // Flips the row and its setting together: the default 1 becomes 0 here, and the second run
        // below makes it 1 again.
        m.RunCommand(QStringLiteral("N21"));
        QVERIFY(m.ToolPanel->isHidden());
        QCOMPARE(Settings().Toolbar2Visible, 0);
        // Two clicks go from Normal to Start and back, which lays the normal screen out anew with
        // the setting at 0.
        m.Image3Click();
        m.Image3Click();
        QVERIFY(m.ToolPanel->isHidden()); // the normal screen keeps the row hidden
        m.RunCommand(QStringLiteral("N21"));
        QVERIFY(m.ToolPanel->isVisible());
        QCOMPARE(Settings().Toolbar2Visible, 1);
    }

    void guidancePagesAndBack()
    {
        TMainForm& m = f_.Main();
        m.Image3Click();
        m.Action(QStringLiteral("mBeginner"))->trigger();
        QCOMPARE(m.Screen(), ScreenLayout::Guide);
        QVERIFY(m.GuidePanel->isVisible() && m.GuidePanel->isEnabled());
        QVERIFY(m.MainMenu1->isHidden() && m.SpeedPanel->isHidden() && m.StatusBar->isHidden());
        GuideScreen* guide = m.Guide();
        QCOMPARE(guide->CurrentPage(), QStringLiteral("gdMenu"));
        // The top page gdMenu and the six pages in the list below.
        QCOMPARE(guide->Notebook1->count(), 7);
        const QList<std::pair<const char*, const char*>> pages = {{"Label4", "ReadFile"},   {"Label5", "EditDuver"},
                                                                  {"Label6", "EditScan"},   {"Label7", "SaveFile"},
                                                                  {"Label8", "EditManual"}, {"Label21", "Artist"}};
        // Each pass goes from gdMenu to one page and back, so the next label is again pressed with
        // the top page showing.
        for (const auto& [label, page] : pages) {
            Press(guide->findChild<GuideLabel*>(QString::fromLatin1(label)));
            QCOMPARE(guide->CurrentPage(), QString::fromLatin1(page));
            // Every page leads back to the top page.
            GuideLabel* top = nullptr;
            // Searches the current page alone. A search of the whole notebook could return a "top"
            // label of a page that is not showing.
            for (GuideLabel* l : guide->Notebook1->currentWidget()->findChildren<GuideLabel*>())
                if (l->Action() == QLatin1String("top")) top = l;
            QVERIFY(top);
            Press(top);
            QCOMPARE(guide->CurrentPage(), QStringLiteral("gdMenu"));
        }
        // Exit labels carry the application title.
        QCOMPARE(guide->ExitLabels().size(), 7);
        for (GuideLabel* exit : guide->ExitLabels()) QCOMPARE(exit->text(), QStringLiteral("Kumirona"));
        // Label2 ends guidance on the normal screen, with its rows shown again.
        Press(guide->findChild<GuideLabel*>(QStringLiteral("Label2")));
        QCOMPARE(m.Screen(), ScreenLayout::Normal);
        QVERIFY(m.GuidePanel->isHidden());
        QVERIFY(m.SpeedPanel->isVisible());
    }

    void guidanceLabelsRunTheirCommands()
    {
        TMainForm& m = f_.Main();
        // Calls the handler directly from the start screen, so guidance does not need the normal
        // screen to have been opened first.
        m.mBeginnerClick();
        GuideScreen* guide = m.Guide();
        // A label whose command is not built yet is disabled; without a picture so is save.
        GuideLabel* print = nullptr;
        GuideLabel* save = nullptr;
        GuideLabel* option = guide->findChild<GuideLabel*>(QStringLiteral("Label98"));
        // These two labels are found by the command they carry, not by object name. If several
        // labels carry the same command, the last one is used.
        for (GuideLabel* l : guide->Labels()) {
            if (l->Action() == QLatin1String("mPrint")) print = l;
            if (l->Action() == QLatin1String("FileSaveItem")) save = l;
        }
        // A label that was not found must stop the test here, before the pointers are used.
        QVERIFY(print && save && option);
        QVERIFY(!print->isEnabled());
        QVERIFY(!save->isEnabled());
        QVERIFY(option->isEnabled());
        Press(option);
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("OptionForm")});
        // The guidance screen stays open while the picture is made, and the same label object is
        // asked again, so enabling has to reach labels that are already on screen.
        f_.Make(MakeDib24(8, 8, Gray(100)));
        QVERIFY(save->isEnabled());
    }

    void everyToolButtonHasAPictureAndAHint()
    {
        TMainForm& m = f_.Main();
        for (ToolbarRow row : {ToolbarRow::Speed, ToolbarRow::Second}) {
            for (const ToolbarEntry& e : ToolbarEntries(row)) {
                QAbstractButton* b = m.ToolButton(QString::fromLatin1(e.button));
                // The pointer is checked before the two checks that use it. e.button is passed as
                // the message because the loop runs over both rows, and a bare failure would not
                // tell which button it was.
                QVERIFY2(b, e.button);
                QVERIFY2(!b->icon().isNull(), e.button);
                // A hint that ends in '|' counts as wrong, so the bar must be cut off before the
                // text becomes a tool tip.
                QVERIFY2(!b->toolTip().isEmpty() && !b->toolTip().endsWith(QLatin1Char('|')), e.button);
            }
        }
        QCOMPARE(m.ToolButton(QStringLiteral("tb20"))->toolTip(), QStringLiteral("照明効果"));
        QCOMPARE(m.ToolButton(QStringLiteral("SpeedButton23"))->toolTip(), QStringLiteral("色反転"));
        // Printing and cut work once a picture is open.
        m.Image3Click();
        f_.Make(MakeDib24(8, 8, Gray(100)));
        QVERIFY(m.ToolButton(QStringLiteral("tb31"))->isEnabled());
        QVERIFY(m.Action(QStringLiteral("mPrint"))->isEnabled());
        // The menu action and the tool button each have their own enabled flag, so cut is checked
        // on both.
        QVERIFY(m.Action(QStringLiteral("CutItem"))->isEnabled());
        QVERIFY(m.ToolButton(QStringLiteral("CutBtn"))->isEnabled());
        QVERIFY(m.ToolButton(QStringLiteral("CopyBtn"))->isEnabled());
    }

    // A row longer than the frame ends in "»", whose menu holds the cut-off buttons and presses
    // them. The speed row of the 1024 preset is longer than the smallest frame.
    void rowsTooLongForTheFrameEndInAMoreButton()
    {
        TMainForm& m = f_.Main();
        m.Image3Click();
        // The narrowest frame the form allows, which leaves the speed row the least room.
        m.resize(m.minimumWidth(), m.height());
        // Lets pending resize and layout events run, so that the geometry read below belongs to
        // the new width.
        QApplication::processEvents();
        auto* more = m.SpeedPanel->findChild<QToolButton*>(QStringLiteral("SpeedPanelMore"));
        QVERIFY(more && more->isVisible());
        // QRect::right() is x + width - 1, so a button flush with the edge of a panel 600 wide has
        // right() 599.
        QCOMPARE(more->geometry().right(), m.SpeedPanel->width() - 1);
        // Exactly the buttons that reach under or past "»", in their order along the row.
        QStringList cut;
        // A button counts as cut off from the first pixel it shares with "»": with "»" at x 600,
        // one whose right() is 599 stays and one at 600 is cut. Shown() skips hidden buttons, so
        // this relies on cut-off buttons keeping their place on the row instead of being hidden.
        for (const QString& name : Shown(m, ToolbarRow::Speed))
            if (m.ToolButton(name)->geometry().right() >= more->x()) cut.push_back(name);
        cut.push_back(QStringLiteral("SpeedButton15")); // after the governed ones
        QStringList listed;
        for (QAction* a : more->menu()->actions()) listed.push_back(a->objectName());
        QCOMPARE(listed, cut);
        // An item takes its button's enabling when the menu opens, and presses the button.
        f_.Make(MakeDib24(8, 8, Gray(100)));
        QAction* item = more->menu()->actions().front();
        // A menu item bears the object name of its button, which is what links the two here.
        QAbstractButton* button = m.ToolButton(item->objectName());
        QVERIFY(button->isEnabled());
        // Emits the signal by name, which runs the refresh without opening a popup.
        QMetaObject::invokeMethod(more->menu(), "aboutToShow");
        QVERIFY(item->isEnabled());
        int pressed = 0;
        // Counts on the button, not on the item, so the check proves that the item goes through
        // the button's own click.
        connect(button, &QAbstractButton::clicked, this, [&] { ++pressed; });
        item->trigger();
        QCOMPARE(pressed, 1);
        // Wide enough for every button: no "»".
        m.resize(2400, m.height());
        QApplication::processEvents();
        QVERIFY(more->isHidden());
    }

    void windowMenuListsTheImageWindows()
    {
        TMainForm& m = f_.Main();
        f_.Make(MakeDib24(8, 8, Gray(10)));
        TMDIChild* second = f_.Make(MakeDib24(8, 8, Gray(20)));
        // Gives the second window a caption of its own. The first keeps /tmp/made.bmp, so the
        // texts below also show the order of the numbers.
        second->SetCaption(QStringLiteral("/tmp/second.bmp"));
        auto* menu = m.findChild<QMenu*>(QStringLiteral("Window1"));
        // The list is read after the signal that opening the menu would send. The ".bmp" filter
        // below then leaves out entries that are not image windows.
        Q_EMIT menu->aboutToShow();
        QStringList texts;
        for (QAction* a : menu->actions())
            if (a->text().contains(QLatin1String(".bmp"))) texts.push_back(a->text());
        QCOMPARE(texts, (QStringList{QStringLiteral("&1 /tmp/made.bmp"), QStringLiteral("&2 /tmp/second.bmp")}));
    }

    void customisationPresetsAndDisplayOrder()
    {
        TMainForm& m = f_.Main();
        // Both lists are declared outside the inner block because the check after the restart
        // still needs one of them. The block itself ends the life of the two TTBar forms, which
        // were built on m, before RestartMain() is called.
        QStringList expected, stored;
        {
            // No memories: the 1024 preset, already on the rows at start.
            TTBar form(&m);
            QCOMPARE(form.Flags(ToolbarRow::Speed), ToolbarPresetFlags(ToolbarRow::Speed, ToolbarPreset::P1024));
            // The lists hold one item per table entry, 53 and 47, so items 52 and 46 below are the
            // last ones.
            QCOMPARE(form.CheckListBox1->count(), 53);
            QCOMPARE(form.CheckListBox2->count(), 47);
            QCOMPARE(form.CheckListBox1->item(52)->text(), QStringLiteral("絵画・イラスト作成"));
            QCOMPARE(form.CheckListBox2->item(46)->text(), QStringLiteral("外枠の作成"));
            // The panel is hidden on the start screen, where isVisible() would be false for any
            // child; isVisibleTo() asks about the button's own state.
            QVERIFY(m.ToolButton(QStringLiteral("SpeedButton13"))->isVisibleTo(m.SpeedPanel));
            // Painting stands after the text button and before the guidance button.
            const QStringList before = Shown(m, ToolbarRow::Speed);
            // indexOf() gives -1 for a missing name, and no position plus one is -1, so the check
            // also fails when btnSai is not shown.
            QCOMPARE(before.indexOf(QStringLiteral("btnSai")), before.indexOf(QStringLiteral("SpeedButton14")) + 1);
            QCOMPARE(before.last(), QStringLiteral("sbGuide"));
            // The outer frame stands after the free rotation on the second row.
            const QStringList second = Shown(m, ToolbarRow::Second);
            QCOMPARE(second.indexOf(QStringLiteral("SpeedButton49")), 6);

            // Button5 puts the 640 preset into the form's flags. Button1 below carries them to the
            // rows and to the ToolBar1 memory, so both are read after it.
            form.Button5->click(); // 640
            QCOMPARE(form.Flags(ToolbarRow::Second), ToolbarPresetFlags(ToolbarRow::Second, ToolbarPreset::P640));
            form.Button1->click();
            // The display order is a list of indexes into the entry table. Walking it gives the
            // names in the order Shown() reads off the panel, whereas flags and memories keep the
            // order of the table.
            for (int i : ToolbarDisplayOrder(ToolbarRow::Speed))
                if (ToolbarEntries(ToolbarRow::Speed)[static_cast<std::size_t>(i)].preset640)
                    expected.push_back(
                        QString::fromLatin1(ToolbarEntries(ToolbarRow::Speed)[static_cast<std::size_t>(i)].button));
            QCOMPARE(Shown(m, ToolbarRow::Speed), expected);
            QVERIFY(m.ToolButton(QStringLiteral("SpeedButton12"))->isHidden());
            // Packed from the left, one button width apart.
            QCOMPARE(m.ToolButton(expected[0])->x(), 0);
            // The second shown button starts where the first one ends, so hidden buttons leave no
            // hole in the row.
            QCOMPARE(m.ToolButton(expected[1])->x(), m.ToolButton(expected[0])->width());
            stored = Memory("ToolBar1").split(QLatin1Char(','));
            // The memory has a field for each table entry, hidden ones included, which is why it
            // has 53 fields although fewer buttons are shown.
            QCOMPARE(stored.size(), 53);
            QCOMPARE(stored[1], QStringLiteral("0"));
            QCOMPARE(stored[0], QStringLiteral("1"));

            // Cancel changes nothing.
            TTBar again(&m);
            QCOMPARE(again.Flags(ToolbarRow::Speed), ToolbarPresetFlags(ToolbarRow::Speed, ToolbarPreset::P640));
            // Picks another preset and then leaves through Button2. The rows and the memory must
            // both still be those that Button1 stored.
            again.Button3->click();
            again.Button2->click();
            QCOMPARE(Shown(m, ToolbarRow::Speed), expected);
            QCOMPARE(Memory("ToolBar1").split(QLatin1Char(',')), stored);
        }

        // The rows take the memories at the next start too.
        f_.RestartMain();
        QCOMPARE(Shown(f_.Main(), ToolbarRow::Speed), expected);
    }

    void wrongMemoriesFallBackToThePreset()
    {
        QStringList twenty;
        // Twenty fields where the speed row has 53: a wrong count discards the whole memory, so
        // the row gets its preset and not twenty zeros.
        for (int i = 0; i < 20; ++i) twenty << QStringLiteral("0");
        SetMemory("ToolBar1", twenty.join(QLatin1Char(',')).toUtf8().constData());
        QStringList clamped;
        // The count is right here, 47, but the values are outside 0 and 1. They are clamped one by
        // one: -3 becomes 0 and 7 becomes 1, which gives the expected list of ones after a leading
        // 0.
        for (int i = 0; i < 47; ++i) clamped << (i == 0 ? QStringLiteral("-3") : QStringLiteral("7"));
        SetMemory("ToolBar2", clamped.join(QLatin1Char(',')).toUtf8().constData());
        QCOMPARE(LoadToolbarFlags(ToolbarRow::Speed), ToolbarPresetFlags(ToolbarRow::Speed, ToolbarPreset::P1024));
        std::vector<int> expected(47, 1);
        expected[0] = 0;
        QCOMPARE(LoadToolbarFlags(ToolbarRow::Second), expected);
        // Three fields, one of them not a number: the row falls back to its preset and keeps
        // neither of the readable ones.
        SetMemory("ToolBar2", "1,x,1");
        QCOMPARE(LoadToolbarFlags(ToolbarRow::Second), ToolbarPresetFlags(ToolbarRow::Second, ToolbarPreset::P1024));
        // The short ToolBar1 memory is still stored, so start-up and the form must cope with it as
        // well.
        f_.RestartMain();
        TTBar form(&f_.Main());
        QCOMPARE(form.Flags(ToolbarRow::Speed), ToolbarPresetFlags(ToolbarRow::Speed, ToolbarPreset::P1024));
    }

    void customiseIsReachedFromTheMenu()
    {
        // Triggered from the start screen, where the menu bar is hidden; the action works all the
        // same.
        f_.Main().Action(QStringLiteral("C3"))->trigger();
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("TBar")});
    }

private:
    UiFixture f_;
};

// QTEST_MAIN creates the QApplication before the test object, so the f_ member is built with an
// application in place. The moc include that follows is needed because a class with Q_OBJECT is
// declared in a .cpp file; without it the meta-object code would be missing at link time.
QTEST_MAIN(ScreensTest)
#include "screens_test.moc"
