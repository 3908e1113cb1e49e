// The help page opens at each window's topic: F1 in a tool window whatever control has the
// focus, F1 (mHelp) in the main window; the page holds every topic the windows give; when no
// browser starts, or the page is missing, a message says where the page is.

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSlider>
#include <QTest>

#include "adjust/TKidoForm.h"
#include "app/help_opener.h"
#include "compose/TGouseiForm.h"
#include "effects/TGlass.h"
#include "effects/TLiteningForm.h"
#include "effects/TRotateAngle.h"
#include "effects/TSaiForm.h"
#include "effects/TUzu.h"
#include "effects/TWave.h"
#include "effects/distort_commands.h"
#include "tests/support/tool_window_openers.h"
#include "tests/support/ui_fixture.h"

namespace {

// One case of the F1 table. The window text only labels a failure. A topic of 0 expects the page's
// address without a fragment; another number, such as 74, expects the fragment "topic74" and an
// element with that id in the page.
struct Row {
    const char* window;
    OpenToolWindow open;
    int topic;
};

} // namespace

// Each test runs against a fresh fixture and a replaced help opener, which records the address in
// opened_ instead of starting a browser and answers with browserStarts_. The tests then compare
// the recorded addresses, or the fixture's messages, with what HelpUrl gives.
class HelpOpenerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        opened_.clear();
        // The lambda reads browserStarts_ when help is asked for, not here, so a test can still
        // change the answer after init.
        SetHelpOpener([this](const QUrl& url) {
            opened_.push_back(url);
            return browserStarts_;
        });
        // Qt Test runs every slot on the same object, so the false set by the test without a
        // browser would otherwise last into the next one.
        browserStarts_ = true;
    }
    void cleanup()
    {
        SetHelpOpener({});
        // Unset here and not at the end of the test that sets it, because a failed check returns
        // from the slot early and the next test would look for the page in a folder already
        // deleted.
        qunsetenv("KUMIRONA_DATA_DIR");
        f_.Cleanup();
    }

    void f1OpensEachWindowsTopicWhereverTheFocusIs()
    {
        const std::vector<Row> rows = {
            {"brightness", WindowSetUp<TKidoForm>(), 0},  {"rotation by angle", WindowSetUp<TRotateAngle>(), 74},
            {"ripple", WindowSetUp<TWave>(), 75},         {"swirl", WindowSetUp<TUzu>(), 75},
            {"glass", WindowSetUp<TGlass>(), 75},         {"lighting", LightingWindow(0), 56},
            {"translucent frame", LightingWindow(2), 57}, {"dust spot", LightingWindow(4), 60},
            {"texture", LightingWindow(8), 61},
        };
        QFile page(HelpUrl(0).toLocalFile());
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        const QByteArray html = page.readAll();
        TMDIChild* child = f_.Make(MakeDib24(30, 20, Gray(100)));
        for (const Row& row : rows) {
            opened_.clear();
            const std::unique_ptr<QDialog> form = row.open(&f_.Main(), child);
            // The key goes to a slider inside the window, not to the window itself, so a row
            // passes only if F1 works with a child control as its target.
            QWidget* focus = form->findChild<QSlider*>();
            QVERIFY2(focus, row.window);
            QTest::keyClick(focus, Qt::Key_F1);
            // The count is checked before front(), which is undefined on an empty vector; it also
            // catches one key press opening the page twice.
            QVERIFY2(opened_.size() == 1, row.window);
            const QUrl& url = opened_.front();
            QVERIFY(url.isLocalFile());
            QCOMPARE(url.toLocalFile(), page.fileName());
            if (row.topic == 0) {
                QVERIFY2(!url.hasFragment(), row.window);
            } else {
                QCOMPARE(url.fragment(), QStringLiteral("topic%1").arg(row.topic));
                // A right fragment is not enough: a browser shows the top of the page for an
                // unknown id, so the page's own text must hold the anchor, for 74 the text
                // id="topic74".
                QVERIFY2(html.contains(QStringLiteral("id=\"topic%1\"").arg(row.topic).toUtf8()), row.window);
            }
            QVERIFY(form->result() != QDialog::Accepted); // F1 is not OK
            QCOMPARE(child->UndoCount(), 0);
        }
    }

    void paintingWindowAndPasteWindowHaveTheirHelpToo()
    {
        f_.Make(MakeDib24(30, 20, Gray(100)));
        // The painting window is opened by its command, with the picture made above, and only then
        // fetched; the test does not own it and closes it itself.
        distort_commands::btnSaiClick(f_.Main());
        TSaiForm* painting = distort_commands::PaintingWindow(f_.Main());
        QTest::keyClick(painting->findChild<QSlider*>(), Qt::Key_F1);
        QCOMPARE(opened_.size(), std::size_t{1});
        QCOMPARE(opened_.back().fragment(), QStringLiteral("topic80"));
        painting->close();

        TGouseiForm paste(&f_.Main());
        QTest::keyClick(paste.findChild<QSlider*>(), Qt::Key_F1);
        // opened_ is not cleared between the two windows, so the count goes from 1 to 2 and back()
        // is the paste window's address.
        QCOMPARE(opened_.size(), std::size_t{2});
        QVERIFY(!opened_.back().hasFragment());
    }

    void mainWindowHelpIsF1()
    {
        QAction* help = f_.Main().Action(QStringLiteral("mHelp"));
        QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
        help->trigger();
        QCOMPARE(opened_.size(), std::size_t{1});
        QCOMPARE(opened_.front(), HelpUrl(0));
        QVERIFY(f_.Messages().isEmpty());
        // The key itself, in the start layout whose menu is hidden.
        f_.Main().activateWindow();
        // A shortcut fires only in the active window and activation arrives through the event
        // loop, so the test waits up to two seconds before it sends the key.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(&f_.Main()), 2000);
        QTest::keyClick(&f_.Main(), Qt::Key_F1);
        QCOMPARE(opened_.size(), std::size_t{2});
    }

    void withoutABrowserTheMessageSaysWhereThePageIs()
    {
        // The opener is still called but now answers false, and that answer must lead to exactly
        // one message with the page's local path.
        browserStarts_ = false;
        f_.Main().Action(QStringLiteral("mHelp"))->trigger();
        QCOMPARE(f_.Messages().size(), 1);
        QVERIFY2(f_.Messages().constFirst().contains(HelpUrl(0).toLocalFile()), qPrintable(f_.Messages().constFirst()));
        QVERIFY(f_.Messages().constFirst().contains(QStringLiteral("ブラウザー")));
    }

    void aMissingPageIsSaidSoAndNothingIsOpened()
    {
        QTemporaryDir empty;
        qputenv("KUMIRONA_DATA_DIR", empty.path().toUtf8());
        // Topic 74 is one the real page has, so the false result comes from the empty data folder
        // alone. The missing page must be noticed before the opener is called, which is why
        // opened_ stays empty.
        QVERIFY(!OpenHelp(&f_.Main(), 74));
        QVERIFY(opened_.empty());
        QCOMPARE(f_.Messages().size(), 1);
        QVERIFY(f_.Messages().constFirst().contains(empty.path() + QStringLiteral("/index.html")));
    }

private:
    UiFixture f_;
    std::vector<QUrl> opened_;
    bool browserStarts_ = true;
};

QTEST_MAIN(HelpOpenerTest)
#include "help_opener_test.moc"
