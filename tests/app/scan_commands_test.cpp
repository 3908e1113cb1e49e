// The scan commands on SANE's test backend (SANE_CONFIG_DIR names a folder of the test's own that
// enables only it): the device list remembers the choice, one page and a three-page batch come
// into new image windows, a cancel during the transfer makes no window, no device is said in
// Japanese, and a batch leaves the working folder (with a user's own "phtemp" file) alone.

#include <dlfcn.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include "app/scan_commands.h"
#include "app/scan_dialogs.h"
#include "tests/support/ui_fixture.h"

// SANE's test backend does not free a transfer buffer; it is kept loaded so the leak check can
// name it, and only its leaks are left out.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libsane-test.so\n";
}

class ScanCommandsTest : public QObject {
    Q_OBJECT
private:
    UiFixture f_;
    // One SANE folder for the whole run: SANE starts again only when the folder changes, and the
    // test backend, kept loaded, lists its devices only on its first start.
    QTemporaryDir saneDir_;
    QString sane_;
    bool noScanner_ = false;

    void Backends(const char* list)
    {
        QFile file(sane_ + QStringLiteral("/dll.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(list);
    }
    // Options chosen in the options window, then "スキャン".
    void DriveOptions(const char* source, const char* mode, int dpi, int pages)
    {
        f_.Drive([=](QDialog& dialog) {
            if (dialog.objectName() != QStringLiteral("TScanOptionsForm")) return int(QDialog::Rejected);
            auto& form = static_cast<TScanOptionsForm&>(dialog);
            form.cbSource->setCurrentIndex(form.cbSource->findText(QString::fromUtf8(source)));
            form.cbMode->setCurrentIndex(form.cbMode->findData(QString::fromUtf8(mode)));
            form.seResolution->setValue(dpi);
            form.sePages->setValue(pages);
            form.bOKClick();
            return form.result();
        });
    }
    int Windows() { return static_cast<int>(f_.Main().Children().size()); }

private Q_SLOTS:
    void initTestCase()
    {
        // The program ignores SIGPIPE (a cancelled scan's reader thread writes into a closed pipe);
        // QtTest has taken the signal as a crash by now, and SANE ignores it only where no
        // handler is set.
        std::signal(SIGPIPE, SIG_IGN);
        static void* const keep = dlopen(KUMIRONA_SANE_BACKENDS "/libsane-test.so.1", RTLD_NOW | RTLD_NODELETE);
        QVERIFY(keep);
        sane_ = saneDir_.path();
        // SANE reads its folder once per process: the run without any device is a run of its own.
        noScanner_ = qEnvironmentVariableIsSet("KUMIRONA_TEST_NO_SCANNER");
        Backends(noScanner_ ? "" : "test\n");
        qputenv("SANE_CONFIG_DIR", sane_.toUtf8());
    }
    void cleanupTestCase() { qunsetenv("SANE_CONFIG_DIR"); }
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
    }
    void cleanup() { f_.Cleanup(); }

    void deviceChoiceIsRemembered()
    {
        f_.Drive([](QDialog& dialog) {
            auto& form = static_cast<TScanSelectForm&>(dialog);
            if (form.DeviceList->count() != 2) return int(QDialog::Rejected);
            form.DeviceList->setCurrentRow(1);
            form.bOKClick();
            return form.result();
        });
        f_.Main().Action(QStringLiteral("mTSelect"))->trigger();
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("TScanSelectForm")});
        QCOMPARE(RememberedScanDevice(), std::string("test:1"));
    }

    void onePageIntoANewWindow()
    {
        DriveOptions("Flatbed", "grey", 50, 0);
        f_.Main().Action(QStringLiteral("mSScan"))->trigger();
        QVERIFY2(f_.Messages().isEmpty(), qPrintable(f_.Messages().join(QLatin1Char(';'))));
        QCOMPARE(Windows(), 1);
        TMDIChild* child = f_.Main().ActiveChild();
        QCOMPARE(child->Caption(), QStringLiteral("新規画像"));
        QCOMPARE(child->picture.Width(), 157);
        QCOMPARE(child->picture.Height(), 196);
        QCOMPARE(child->bitDepth, 8);
        QCOMPARE(child->zoomStep, 2);
        QCOMPARE(PeekSetting("Mode", "Scan"), std::string("grey"));
        QCOMPARE(PeekSetting("Resolution", "Scan"), std::string("50"));

        DriveOptions("Flatbed", "colour", 30, 0);
        f_.Main().Action(QStringLiteral("mSScan"))->trigger();
        QCOMPARE(Windows(), 2);
        QCOMPARE(f_.Main().ActiveChild()->bitDepth, 24);
        QVERIFY(f_.Messages().isEmpty());
    }

    void batchOfThreeIntoThreeWindowsLeavingTheWorkingFolderAlone()
    {
        const QString work = f_.Dir().path() + QStringLiteral("/work");
        QDir().mkpath(work);
        const QString old = QDir::currentPath();
        QDir::setCurrent(work);
        QFile mine(work + QStringLiteral("/phtemp.000"));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("the user's own");
        mine.close();
        // Temporary folders go into a folder of the test's own, so that only ours are seen.
        const QString temp = f_.Dir().path() + QStringLiteral("/tmp");
        QDir().mkpath(temp);
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.toUtf8());

        DriveOptions("Automatic Document Feeder", "grey", 50, 3);
        f_.Main().Action(QStringLiteral("mMScan"))->trigger();
        QDir::setCurrent(old);
        qputenv("TMPDIR", oldTemp);

        QCOMPARE(Windows(), 3);
        for (TMDIChild* child : f_.Main().Children()) {
            QCOMPARE(child->Caption(), QStringLiteral("新規画像"));
            QCOMPARE(child->picture.Width(), 157);
        }
        QCOMPARE(QDir(work).entryList(QDir::Files), QStringList{QStringLiteral("phtemp.000")});
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("the user's own"));
        // The private folder is gone again.
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(f_.Main().FileMess->isHidden());
    }

    void cancelDuringTheScanMakesNoWindow()
    {
        // The cancel button is pressed as soon as the progress window shows.
        bool pressed = false;
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (auto* progress = f_.Main().findChild<QProgressDialog*>(QStringLiteral("ScanProgress"))) {
                progress->cancel();
                pressed = true;
                watch.stop();
            }
        });
        watch.start();
        DriveOptions("Flatbed", "colour", 100, 0);
        f_.Main().Action(QStringLiteral("mSScan"))->trigger();
        QVERIFY(pressed);
        QCOMPARE(Windows(), 0);
        QVERIFY(f_.Messages().isEmpty());
        QVERIFY(f_.Main().Panel4->isEnabled());
    }

    void cancelledOptionsWindowScansNothing()
    {
        f_.Main().Action(QStringLiteral("mSScan"))->trigger(); // no drive: the window is cancelled
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("TScanOptionsForm")});
        QCOMPARE(Windows(), 0);
    }

    void noScannerIsSaid()
    {
        if (!noScanner_) QSKIP("run as scan_commands_no_scanner_test");
        for (const char* command : {"mTSelect", "mSScan", "mMScan"}) {
            f_.ClearMessages();
            f_.Main().Action(QString::fromLatin1(command))->trigger();
            QVERIFY2(f_.Shown() == 0, qPrintable(f_.ShownNames().join(QLatin1Char(';'))));
            QCOMPARE(f_.Messages(), QStringList{scan_commands::kNoScanner + QStringLiteral("|Kumirona")});
        }
        QCOMPARE(f_.Shown(), 0);
        QCOMPARE(Windows(), 0);
    }
};

// A scan cancelled in SANE's test backend can leave a lock of the C library held by its stopped
// reader thread, and the normal exit then waits on it for ever: the leak check runs here and the
// process ends without the exit handlers.
extern "C" void __lsan_do_leak_check() __attribute__((weak));

int main(int argc, char** argv)
{
    int status = 0;
    {
        QApplication app(argc, argv);
        ScanCommandsTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    if (__lsan_do_leak_check) __lsan_do_leak_check();
    std::fflush(stdout); // each stream on its own: the lock of them all may be the one left held
    std::fflush(stderr);
    std::_Exit(status);
}

#include "scan_commands_test.moc"
