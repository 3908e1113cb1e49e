// The surfaces the command tables are put on: the menu tree (no command twice, no accelerator
// shared within a menu), the tool-row buttons against their commands, and the guidance labels'
// enabling.

#include <set>
#include <string>

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/GuideScreen.h"
#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "services/command_state.h"
#include "app/command_table.h"
#include "tests/support/dib_builders.h"
#include "tests/support/ui_fixture.h"

namespace {

// The tool-row buttons and the commands they run.
struct ButtonRow {
    // One line pairs one button with one command. Several buttons may share a command, as tb01 to
    // tb05 do, so only the button names identify a line.
    const char* button;
    const char* command;
};
// Written out separately from the program's command tables, so that a button moved to another
// command there shows up as a difference. The same list drives both the binding check and the
// enabling check; a new button needs a line here to be covered by them.
constexpr ButtonRow kButtons[] = {
    {"SpeedButton1", "mBrowse"},
    {"SpeedButton12", "FileNewItem"},
    {"SpeedButton13", "TextImg"},
    {"OpenBtn", "FileOpenItem"},
    {"bClose", "FileCloseItem"},
    {"SaveBtn", "FileSaveItem"},
    {"SpeedButton10", "mSScan"},
    {"tb31", "mPrint"},
    {"CutBtn", "CutItem"},
    {"CopyBtn", "CopyItem"},
    {"PasteBtn", "PasteItem"},
    {"sbGousei", "mGousei"},
    {"sUndo", "Undo1"},
    {"sbZoomOut", "O1"},
    {"sbZoomIn", "N12"},
    {"sbFull", "DispStrech"},
    {"bPreviewArea", "bPreviewArea"},
    {"sbAuto1", "mAuto1"},
    {"sbAuto2", "mAuto2"},
    {"sbGamma", "mGVar"},
    {"sbYUV", "V1"},
    {"SpeedButton5", "B1"},
    {"SpeedButton6", "C1"},
    {"sbHistFunc", "mHistFunc"},
    {"sbHist", "mHistgram"},
    {"SpeedButton2", "mBitBlt"},
    {"SpeedButton3", "mHQSmall"},
    {"SpeedButton4", "mHQLarge"},
    {"SpeedButton8", "mSoften"},
    {"SpeedButton9", "mSharp"},
    {"SpeedButton14", "mLetter"},
    {"sbGuide", "mBeginner"},
    {"sbTool", "N21"},
    {"SpeedButton16", "SpeedButton16"},
    {"SpeedButton17", "SpeedButton17"},
    {"SpeedButton18", "mReload"},
    {"SpeedButton19", "FileSaveAsItem"},
    {"SpeedButton20", "mClearUndo"},
    {"SpeedButton21", "mClearClipboard"},
    {"SpeedButton25", "mSmall"},
    {"tb16", "tb16"},
    {"tb17", "BS1"},
    {"SpeedButton27", "mScanNoise"},
    {"SpeedButton28", "RBG1"},
    {"SpeedButton29", "mYUV"},
    {"SpeedButton30", "mBright"},
    {"SpeedButton31", "mContrast"},
    {"SpeedButton7", "S1"},
    {"SpeedButton32", "mSaido"},
    {"SpeedButton33", "G1"},
    {"SpeedButton47", "mTSelect"},
    {"SpeedButton48", "mMScan"},
    {"btnSai", "S3"},
    {"tb01", "tb01"},
    {"tb02", "tb01"},
    {"tb03", "tb01"},
    {"tb04", "tb01"},
    {"tb05", "tb01"},
    {"tb06", "tb06"},
    {"tb07", "tb06"},
    {"tb08", "tb08"},
    {"tb09", "tb08"},
    {"tb10", "tb10"},
    {"tb11", "tb10"},
    {"tb12", "tb12"},
    {"tb13", "tb12"},
    {"tb28", "mCenter"},
    {"tb29", "mTile"},
    {"tb30", "mWallOpen"},
    {"SpeedButton15", "mKabegami"},
    {"SpeedButton24", "mRotateEx"},
    {"SpeedButton34", "mDither"},
    {"SpeedButton35", "mIncColor"},
    {"tb14", "tb14"},
    {"tb15", "tb15"},
    {"SpeedButton22", "mGray"},
    {"SpeedButton26", "mSepia"},
    {"SpeedButton23", "mReverse"},
    {"tb32", "mShikisou"},
    {"tb18", "P1"},
    {"tb19", "S2"},
    {"SpeedButton36", "mSandSpot"},
    {"tb20", "mLitening"},
    {"tb21", "mKyocho"},
    {"SpeedButton37", "mNoiz"},
    {"tb22", "mTrans"},
    {"tb23", "C2"},
    {"tb24", "mFadeOut"},
    {"tb25", "bButtonFrame"},
    {"SpeedButton38", "W1"},
    {"SpeedButton39", "mTex"},
    {"tb26", "tb26"},
    {"tb27", "tb26"},
    {"SpeedButton40", "mMozaic"},
    {"SpeedButton41", "mEmboss"},
    {"SpeedButton42", "mRoberts"},
    {"SpeedButton43", "mLapratian"},
    {"SpeedButton44", "mNami"},
    {"SpeedButton45", "mUzu"},
    {"SpeedButton46", "mGlass"},
    {"SpeedButton49", "mSotowaku"},
};

// The menu's captions carry these shared letters themselves (the program's own texts); any other
// pair within one menu is a fault.
const std::set<std::string> kSharedAccelerators = {"Image1:D", "mArtist:F"};

// Finds the letter after the first single ampersand, in upper case so that &d and &D count as the
// same. A doubled ampersand is a literal one and is stepped over: "A && &b" gives B. An ampersand
// at the very end has no letter after it and is ignored; without an accelerator the result is a
// null QChar.
QChar Accelerator(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

// Puts a menu into the list ahead of its submenus and goes down to any depth, so one call for each
// top menu collects the whole tree.
void CollectMenus(QMenu* menu, QList<QMenu*>& menus)
{
    menus.push_back(menu);
    for (QAction* a : menu->actions())
        if (a->menu()) CollectMenus(a->menu(), menus);
}

// The command labels of the guidance pages and whether each is enabled.
QMap<QString, bool> CommandLabels(TMainForm& main)
{
    QMap<QString, bool> labels;
    // Labels whose action is no command are left out. The map is keyed by command, so if two
    // labels name the same one, the later label's state is kept.
    for (GuideLabel* label : main.Guide()->Labels())
        if (main.HasCommand(label->Action())) labels[label->Action()] = label->isEnabled();
    return labels;
}

} // namespace

// The menus, tool buttons and guidance labels are three views of the same commands. The tests
// compare each view with the tables or with the enabling rules, on a fresh main window and an
// empty clipboard.
class CommandSurfacesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
        // Called directly, so the paste commands are brought up to date here without waiting for
        // the clipboard's own notice.
        f_.Main().ClipboardChanged();
    }
    void cleanup() { f_.Cleanup(); }

    void noMenuHoldsACommandTwiceNorSharesAnAccelerator()
    {
        QList<QMenu*> menus;
        for (QAction* top : f_.Main().MainMenu1->actions())
            if (top->menu()) CollectMenus(top->menu(), menus);
        // Guards the loops below: with an empty or broken menu tree they would have nothing to
        // check and would pass.
        QVERIFY(menus.size() > 20);
        // Kept across all menus, because a command may appear only once in the whole tree. The
        // letters are declared inside the loop, because an accelerator has to be unique only
        // within its own menu.
        QSet<QString> names;
        for (QMenu* menu : menus) {
            QHash<QChar, QString> letters;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator() || a->objectName().isEmpty()) continue;
                QVERIFY2(!names.contains(a->objectName()), qPrintable(a->objectName() + QStringLiteral(" twice")));
                names.insert(a->objectName());
                const QChar letter = Accelerator(a->text());
                // A hidden item has already been checked for appearing twice, but its letter
                // cannot clash with anything while it is not shown.
                if (!a->isVisible() || letter.isNull()) continue;
                // Menu name, colon and letter, as in "Image1:D", which is the form used in the
                // list of permitted pairs.
                const std::string key = (menu->objectName() + QLatin1Char(':') + letter).toStdString();
                QVERIFY2(!letters.contains(letter) || kSharedAccelerators.count(key),
                         qPrintable(menu->objectName() + QStringLiteral(": ") + letters.value(letter) +
                                    QStringLiteral(" and ") + a->objectName() + QStringLiteral(" share &") + letter));
                // Replaces the earlier holder of a permitted shared letter, so a message about a
                // third one would name the item seen last.
                letters.insert(letter, a->objectName());
            }
        }
        // The preview submenu: its two radio items, once each, both alive.
        const QList<QAction*> preview = f_.Main().Action(QStringLiteral("mPreviewArea"))->menu()->actions();
        // The count is checked first, because the lines that follow index both entries.
        QCOMPARE(preview.size(), 2);
        QCOMPARE(preview[0], f_.Main().Action(QStringLiteral("mSambNail")));
        QCOMPARE(preview[1], f_.Main().Action(QStringLiteral("mArea")));
        // The area mode belongs to an image window, so one has to be open before the two items are
        // triggered.
        TMDIChild* child = f_.Make(MakeDib24(40, 30, {10, 20, 30}));
        f_.Main().Action(QStringLiteral("mArea"))->trigger();
        QVERIFY(child->AreaMode());
        // Going back is tested as well as going there: the other item must end the area mode and
        // take over the check mark.
        preview[0]->trigger();
        QVERIFY(!child->AreaMode());
        QVERIFY(preview[0]->isChecked());
    }

    // These commands are asked for by a string, so a renamed one would still compile and the
    // mistake would show only when the key or button is used.
    void theCommandsAskedForByNameExist()
    {
        // The image window's keys, full colour first, and the painting window's buttons.
        for (const char* name :
             {"N12", "O1", "DispStrech", "ZoomToFit", "tb14", "SpeedButton16", "SpeedButton17", "FileCloseItem"})
            QVERIFY2(f_.Main().HasCommand(QString::fromLatin1(name)), name);
    }

    void everyToolButtonRunsItsCommandAndFollowsItsRules()
    {
        // Turns the tables round, from the buttons listed with each command to a set of buttons
        // looked up by command name. A command that lists none gets no entry, and looking it up
        // gives an empty set, so the check below fails as it should.
        QHash<QString, QSet<QString>> toolsOf;
        for (const CommandTable& table : CommandTables())
            for (const Command& c : table)
                for (const char* button : c.tools)
                    toolsOf[QString::fromLatin1(c.name)].insert(QString::fromLatin1(button));
        for (const ButtonRow& row : kButtons) {
            const QString button = QString::fromLatin1(row.button);
            // Comes before the table check, so a button missing from the window is told apart from
            // one bound to another command.
            QVERIFY2(f_.Main().ToolButton(button), row.button);
            QVERIFY2(toolsOf.value(QString::fromLatin1(row.command)).contains(button),
                     qPrintable(button + QStringLiteral(" does not run ") + QString::fromLatin1(row.command)));
        }
        // The tool row is checked in the normal layout, so that is chosen before any state is
        // read.
        f_.Main().SetScreen(ScreenLayout::Normal);
        // On every kind of picture each button is enabled exactly as the rules say (a button the
        // rules do not name always is): an unbound button would stay disabled.
        struct Case {
            const char* what;
            // A function rather than a finished picture, so each block is made when its turn comes
            // and can be handed straight to the window.
            std::function<ImageBlock()> picture; // none: no image window
        };
        const std::vector<Case> cases = {
            {"none", {}},
            {"24 bits",
             [] {
                 return MakeDib24(40, 30, {200, 100, 50});
             }},
            {"8-bit grey", [] { return MakeDib8Gray(40, 30, [](int x, int) { return x * 5; }); }},
            {"8-bit colour",
             [] {
                 // Red and blue in alternate columns: a palette that is plainly not grey, which
                 // separates this case from the grey one at the same depth.
                 return MakeDibIndexed(40, 30, 8, {{255, 0, 0}, {0, 0, 255}}, [](int x, int) { return x % 2; });
             }},
            {"1 bit",
             [] {
                 return MakeDibIndexed(40, 30, 1, {{0, 0, 0}, {255, 255, 255}}, [](int x, int) { return x % 2; });
             }},
        };
        for (const Case& c : cases) {
            // An empty function counts as false, so the first case goes through with a null child
            // and zero windows.
            TMDIChild* child = c.picture ? f_.Make(c.picture()) : nullptr;
            // Only these inputs are filled in. The rest keep their defaults, which must therefore
            // describe a newly opened picture with an empty clipboard.
            CommandInputs in;
            in.windowCount = child ? 1 : 0;
            if (child) {
                // Depth and greyness are taken from the window instead of the case's label, so the
                // rules are given what the program itself found.
                in.bitDepth = child->bitDepth;
                in.gray = child->gray;
            }
            const CommandStates states = ComputeCommandStates(in);
            for (const ButtonRow& row : kButtons) {
                // A button without a rule is expected to be enabled. The comparison below works
                // both ways: one that is wrongly on fails just like one that is wrongly off.
                const auto rule = states.enabled.find(row.button);
                const bool expected = rule == states.enabled.end() || rule->second;
                QVERIFY2(
                    f_.Main().ToolButton(QString::fromLatin1(row.button))->isEnabled() == expected,
                    qPrintable(QString::fromLatin1(row.button) + QStringLiteral(" on ") + QString::fromLatin1(c.what)));
            }
            // Closed before the next round, since windowCount is given as 1 and the buttons must
            // follow the next picture alone.
            if (child) child->close();
        }
    }

    void mosaicEmbossAndEdgeButtonsRunTheirCommands()
    {
        // The greys vary in both directions, up to 39 * 7 + 29 * 3 = 360, which the remainder
        // brings back to 104, so the values fit a byte and the filters have edges to work on.
        TMDIChild* child = f_.Make(MakeDib8Gray(40, 30, [](int x, int y) { return (x * 7 + y * 3) % 256; }));
        f_.Main().ToolButton(QStringLiteral("SpeedButton40"))->click();
        // Mosaic asks for its settings first, so the sign that its button works is the form being
        // shown. The three buttons after it are judged by their effect on the picture.
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("MozicForm")});
        for (const char* button : {"SpeedButton41", "SpeedButton42", "SpeedButton43"}) {
            // Counted afresh for each button, so each click must add exactly one undo step,
            // whatever the ones before it did.
            const int before = child->UndoCount();
            f_.Main().ToolButton(QString::fromLatin1(button))->click();
            QVERIFY2(child->UndoCount() == before + 1, button);
        }
    }

    void guidanceLabelsFollowTheirCommands()
    {
        // The guidance pages are brought up first, so the labels are read in the layout they
        // belong to.
        f_.Main().SetScreen(ScreenLayout::Guide);
        // With no picture only the commands that make or fetch one, and the options, may run.
        const QMap<QString, bool> none = CommandLabels(f_.Main());
        // Makes sure that the pages really supplied their labels; an empty map would pass the loop
        // below without checking anything.
        QVERIFY(none.size() > 40);
        const QSet<QString> live = {QStringLiteral("FileOpenItem"), QStringLiteral("mTSelect"),
                                    QStringLiteral("mSScan"),       QStringLiteral("mBrowse"),
                                    QStringLiteral("FileNewItem"),  QStringLiteral("mOption")};
        // Equality tests both sides at once: the commands in the list must be enabled and all
        // others disabled.
        for (auto it = none.cbegin(); it != none.cend(); ++it)
            QVERIFY2(it.value() == live.contains(it.key()), qPrintable(it.key()));
        // On a full-colour picture all of them, but undo (nothing to undo) and paste (nothing held).
        f_.Make(MakeDib24(40, 30, {200, 100, 50}));
        // Read again after the window is made, because the map is a snapshot and does not follow
        // later changes.
        const QMap<QString, bool> full = CommandLabels(f_.Main());
        for (auto it = full.cbegin(); it != full.cend(); ++it)
            QVERIFY2(it.value() == (it.key() != QLatin1String("Undo1") && it.key() != QLatin1String("PasteItem")),
                     qPrintable(it.key()));
        // On a palette picture the full-colour filters are off, as their buttons are.
        f_.Make(MakeDibIndexed(40, 30, 8, {{255, 0, 0}, {0, 0, 255}}, [](int x, int) { return x % 2; }));
        const QMap<QString, bool> palette = CommandLabels(f_.Main());
        for (const char* name : {"mSoften", "mSharp", "P1", "S2", "mFadeOut", "mTrans", "mNami", "mTex"})
            QVERIFY2(!palette.value(QString::fromLatin1(name)), name);
        // Shows that the palette turns off only what needs full colour. A label that is absent
        // reads as false, so both must exist as well as be enabled.
        QVERIFY(palette.value(QStringLiteral("mBitBlt")) && palette.value(QStringLiteral("mCenter")));
    }

private:
    UiFixture f_;
};

QTEST_MAIN(CommandSurfacesTest)
#include "command_surfaces_test.moc"
