// The 履歴 panel: the steps listed by the names of the commands that made them, a click undoing or
// redoing to a row in one go, the list following the active window, saves and the memory budget,
// and its place on each screen.

#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include "app/HistoryPanel.h"
#include "app/command_host.h"
#include "tests/support/ui_fixture.h"

namespace {

// Runs edit, undo and save commands on picture windows and checks that the rows of the history
// list agree with the undo state of the active one. The cases that read the list get the panel
// from Open, act through menu actions or ClickRow, and read the result back as text with Rows.
// Undo and redo counts and the pixels themselves are compared too, so a list that looks right over
// a wrong picture still fails. The fixture is set up before a case and cleaned up after it, which
// lets a case leave its windows open.
QStringList Rows(const HistoryPanel& panel)
{
    QStringList rows;
    for (int i = 0; i < panel.lbHistory->count(); ++i) rows.push_back(panel.lbHistory->item(i)->text());
    return rows;
}

// The click goes to the viewport, since an item view takes its mouse events there and
// visualItemRect gives its rectangle in viewport coordinates. The row has to exist and be in
// sight.
void ClickRow(HistoryPanel& panel, int row)
{
    QListWidget* list = panel.lbHistory;
    const QRect place = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
}

// Compares the item's own text colour with the panel palette's disabled colour, so it holds under
// whatever palette the platform supplies.
bool Greyed(const HistoryPanel& panel, int row)
{
    return panel.lbHistory->item(row)->foreground().color() ==
           panel.palette().color(QPalette::Disabled, QPalette::Text);
}

} // namespace

class HistoryPanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup() { f_.Cleanup(); }

    void clickingARowUndoesOrRedoesToItInOneGo()
    {
        TMDIChild* child = f_.Make(ColourBands(64, 48));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        HistoryPanel& panel = Open();
        // The current row begins with ▶ and the others with a full-width space. A picture without
        // edits has just the row for its opened state.
        QCOMPARE(Rows(panel), QStringList{QStringLiteral("▶ 開いた画像")});
        // The last of the three commands leaves an 8-bit picture, so going back must restore the
        // bit depth as well as the pixels.
        for (const char* name : {"mReverse", "mSepia", "mGray"}) f_.Main().Action(QString::fromLatin1(name))->trigger();
        const ImageBlock edited = ImgKitCopy(child->picture, "", "");
        QCOMPARE(child->bitDepth, 8);
        QCOMPARE(Rows(panel), (QStringList{QStringLiteral("　 開いた画像"), QStringLiteral("　 色反転"),
                                           QStringLiteral("　 ｾﾋﾟｱ色化"), QStringLiteral("▶ ｸﾞﾚｰｽｹｰﾙ化")}));
        QVERIFY(panel.lbHistory->item(3)->font().bold());

        // From row 3 to row 0 is three undo steps for one click: the undo count goes from 3 to 0
        // and the redo count from 0 to 3.
        ClickRow(panel, 0);
        QVERIFY(SamePixels(child->picture, original));
        QCOMPARE(child->bitDepth, 24);
        QCOMPARE(child->UndoCount(), 0);
        QCOMPARE(child->RedoCount(), 3);
        QCOMPARE(Rows(panel).front(), QStringLiteral("▶ 開いた画像"));
        // Rows after the current one are steps that can be redone. They stay in the list, greyed,
        // and can still be clicked.
        for (int row = 1; row <= 3; ++row) QVERIFY(Greyed(panel, row));
        QVERIFY(!Greyed(panel, 0));

        ClickRow(panel, 3);
        QVERIFY(SamePixels(child->picture, edited));
        QCOMPARE(child->UndoCount(), 3);
        QCOMPARE(Rows(panel).back(), QStringLiteral("▶ ｸﾞﾚｰｽｹｰﾙ化"));

        // Undo from the menu shows in the list as well, and a new edit drops the redo rows.
        f_.Main().Action(QStringLiteral("Undo1"))->trigger();
        f_.Main().Action(QStringLiteral("Undo1"))->trigger();
        QCOMPARE(Rows(panel)[1], QStringLiteral("▶ 色反転"));
        // Two undos from three steps leave only the first inversion applied. An edit from there
        // discards the sepia and greyscale steps, so the list shrinks from four rows to three.
        f_.Main().Action(QStringLiteral("mReverse"))->trigger();
        QCOMPARE(Rows(panel), (QStringList{QStringLiteral("　 開いた画像"), QStringLiteral("　 色反転"),
                                           QStringLiteral("▶ 色反転")}));
    }

    void aCommandRunInsideAnotherNamesItsOwnStep()
    {
        // Saving a 256-colour picture as JPEG first makes it full colour through that command's row.
        TMDIChild* child = f_.Make(MakeDib8Gray(32, 32, [](int x, int y) { return (x * 8 + y) & 255; }));
        HistoryPanel& panel = Open();
        const QString file = f_.Dir().filePath(QStringLiteral("full.jpg"));
        // The answerer captures the local path by reference, so it is replaced with an empty one
        // after the save, before the path goes out of scope.
        SetFileAnswerer([&](const FileRequest&) { return FileAnswer{file, 1}; });
        f_.Drive([](QDialog& quality) {
            quality.findChild<QPushButton*>(QStringLiteral("bOK"))->click();
            return quality.result();
        });
        f_.Main().Action(QStringLiteral("FileSaveAsItem"))->trigger();
        SetFileAnswerer({});
        QCOMPARE(child->Caption(), file);
        // The conversion made during the save is a step of its own and carries the conversion's
        // name, not the save command's. The saved mark sits on it because that is the state
        // written to the file.
        QCOMPARE(Rows(panel),
                 (QStringList{QStringLiteral("　 開いた画像"), QStringLiteral("▶ フルカラーへ変換（保存済み）")}));
    }

    // Qt Test runs the case below once for each row here. The column names must match those given
    // to QFETCH.
    void menuTextsBecomePlainNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("accelerator") << QStringLiteral("シャープ化(&E)") << QStringLiteral("シャープ化");
        QTest::newRow("letter without mark") << QStringLiteral("ｸﾞﾚｰｽｹｰﾙ化(G)") << QStringLiteral("ｸﾞﾚｰｽｹｰﾙ化");
        QTest::newRow("dots") << QStringLiteral("ﾄｰﾝｶｰﾌﾞ(&T)...") << QStringLiteral("ﾄｰﾝｶｰﾌﾞ");
        QTest::newRow("ampersands") << QStringLiteral("&Copy && paste") << QStringLiteral("Copy & paste");
        QTest::newRow("digit inside kept") << QStringLiteral("2行目表示(&2)") << QStringLiteral("2行目表示");
    }
    void menuTextsBecomePlainNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(PlainCommandCaption(text), name);
    }

    void theListFollowsTheActiveWindowAndMarksTheSavedStep()
    {
        TMDIChild* first = f_.Make(ColourBands(32, 32));
        f_.Main().Action(QStringLiteral("mReverse"))->trigger();
        TMDIChild* second = f_.Make(ColourBands(40, 30));
        HistoryPanel& panel = Open();
        // The window made last is the active one. It has no edits, hence one row, while the
        // inversion belongs to the first window.
        QCOMPARE(panel.Shown(), second);
        QCOMPARE(Rows(panel).size(), 1);
        f_.Main().MDIClient->setActiveSubWindow(first);
        QCOMPARE(panel.Shown(), first);
        QCOMPARE(Rows(panel).size(), 2);

        // This picture was made in memory, so it is given a path as its caption; the save writes
        // to that path.
        first->SetCaption(f_.Dir().filePath(QStringLiteral("saved.bmp")));
        f_.AnswerMessagesWith(QMessageBox::Ok); // the overwrite question
        f_.Main().Action(QStringLiteral("FileSaveItem"))->trigger();
        QVERIFY(QFileInfo::exists(first->Caption()));
        QCOMPARE(Rows(panel), (QStringList{QStringLiteral("　 開いた画像"), QStringLiteral("▶ 色反転（保存済み）")}));
        f_.Main().Action(QStringLiteral("Undo1"))->trigger();
        // Undo moves the ▶ away, but the saved mark stays with the step that was written.
        QCOMPARE(Rows(panel).back(), QStringLiteral("　 色反転（保存済み）"));

        // A picture never saved shows no saved mark on its first row.
        first->close();
        QCOMPARE(panel.Shown(), second);
        second->SetCaption(QStringLiteral("新規画像"));
        f_.Main().UpdateMenuItems();
        QCOMPARE(Rows(panel), QStringList{QStringLiteral("▶ 新規画像")});
    }

    void stepsDroppedForMemoryLeaveTheList()
    {
        Settings().UndoMemoryLimit = 1; // MiB: two copies of the picture do not fit
        TMDIChild::ResetUndoMemoryNotice();
        TMDIChild* child = f_.Make(ColourBands(512, 512));
        HistoryPanel& panel = Open();
        for (const char* name : {"mReverse", "mSepia", "mReverse"})
            f_.Main().Action(QString::fromLatin1(name))->trigger();
        // One 512 × 512 copy at 24 bits takes 786,432 bytes and two take 1,572,864, above the
        // limit of 1,048,576. Only the snapshot before the last inversion survives, so the list
        // starts at the sepia row and the opened picture can no longer be reached.
        QCOMPARE(child->UndoCount(), 1);
        QCOMPARE(Rows(panel), (QStringList{QStringLiteral("　 ｾﾋﾟｱ色化"), QStringLiteral("▶ 色反転")}));
        QVERIFY(f_.Messages().join(QLatin1Char('\n')).contains(QStringLiteral("古い元に戻す手順を削除しました")));
    }

    void theMenuItemShowsAndHidesAFloatingWindowOrADock()
    {
        f_.Make(ColourBands(16, 16));
        QAction* item = f_.Main().Action(QStringLiteral("mHistory"));
        QVERIFY(item && item->isEnabled());
        item->trigger();
        auto* panel = f_.Main().findChild<HistoryPanel*>();
        QVERIFY(panel && panel->isVisible());
        QVERIFY(item->isChecked());
        QCOMPARE(f_.Main().Screen(), ScreenLayout::Start);
        QVERIFY(panel->isFloating()); // the start screen has no docks
        QVERIFY(!(panel->features() & QDockWidget::DockWidgetFloatable));
        f_.Main().SetScreen(ScreenLayout::Normal);
        QVERIFY(!panel->isFloating());
        QVERIFY(panel->features() & QDockWidget::DockWidgetFloatable);
        QCOMPARE(f_.Main().dockWidgetArea(panel), Qt::RightDockWidgetArea);
        f_.Main().SetScreen(ScreenLayout::Guide);
        QVERIFY(panel->isFloating());
        item->trigger();
        QVERIFY(panel->isHidden());
        QVERIFY(!item->isChecked());
        panel->show();
        QVERIFY(item->isChecked()); // closed by its own button or shown again, the item follows
        // The start screen has no menu: the key reaches the panel there.
        f_.Main().SetScreen(ScreenLayout::Start);
        // A skip ends the case here, so it comes after the checks that need no keyboard focus.
        if (CompositorPlacesWindows()) QSKIP("the compositor decides which window has the keys");
        f_.Main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f_.Main()));
        QTest::keyClick(&f_.Main(), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(panel->isHidden());
        QTest::keyClick(&f_.Main(), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(panel->isVisible() && panel->isFloating());
    }

private:
    // The action is a toggle, so this must be called while the panel is hidden; a second call
    // would hide it again. The lookup follows the trigger, and the main window keeps ownership of
    // the panel.
    HistoryPanel& Open()
    {
        f_.Main().Action(QStringLiteral("mHistory"))->trigger();
        auto* panel = f_.Main().findChild<HistoryPanel*>();
        Q_ASSERT(panel);
        return *panel;
    }

    UiFixture f_;
};

QTEST_MAIN(HistoryPanelTest)
#include "HistoryPanel_test.moc"
