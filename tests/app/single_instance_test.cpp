// The hand-over between two starts as the user meets it: floods of bad names give one message,
// names that are not UTF-8 open the right file from every entry, a squatted socket folder stops
// the start with a message, and two starts at once end with one program.

#include <QDeadlineTimer>
#include <QDialog>
#include <QDropEvent>
#include <QLocalSocket>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "services/file_names.h"
#include "services/handover.h"
#include "app/message_box.h"
#include "services/settings_store.h"
#include "app/single_instance.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"
#include "tests/support/handover_watch.h"

// Runs a real main form and a listening InstanceServer inside the test process and plays the other
// starts against them, either by calling HandToRunningInstance or by running KUMIRONA_GUI as a
// child process. The server's FilesHandedOver signal drives the form's OpenHandedOverFiles; the
// outcome is read from messages_, filled by the message answerer, and from the form's children.
// Server and form live on the test's own event loop, so a test waits with the QTRY macros,
// QTest::qWait or Finish(), which keep that loop turning. init() builds a new set of objects for
// each test, and cleanup() takes them down after the watch reports the expected end.
class SingleInstanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // cleanup() leaves dir_ alone, so the folder of the previous test is removed here, when
        // the new one replaces it and the old server and form are already gone.
        dir_ = std::make_unique<QTemporaryDir>();
        // Settings location and defaults are set before the form is built, so the form never
        // starts from the user's own settings.
        SetSettingsLocation((dir_->path() + QStringLiteral("/settings")).toStdString());
        Settings() = GlobalSettings{};
        messages_.clear();
        onMessage_ = nullptr;
        depth_ = maxDepth_ = 0;
        // Plays the user: records "text|caption" and answers Ok at once. depth_ counts answerer
        // calls nested in one another, which takes a hook that runs the event loop, so a maxDepth_
        // of 1 means that no box opened above another.
        SetMessageAnswerer([this](const MessageRequest& r) {
            messages_.push_back(r.text + QLatin1Char('|') + r.caption);
            ++depth_;
            maxDepth_ = std::max(maxDepth_, depth_);
            if (onMessage_) {
                // The hook is taken out before it runs, so a further message raised while it runs
                // does not start it again.
                auto once = std::exchange(onMessage_, nullptr);
                once();
            }
            --depth_;
            return QMessageBox::Ok;
        });
        form_ = std::make_unique<TMainForm>();
        form_->show();
        server_ = dir_->filePath(QStringLiteral("instance"));
        instance_ = std::make_unique<InstanceServer>();
        QVERIFY(instance_->Listen(server_));
        watch_ = std::make_unique<HandOverWatch>(*instance_);
        connect(instance_.get(), &InstanceServer::FilesHandedOver, form_.get(), &TMainForm::OpenHandedOverFiles);
    }
    void cleanup()
    {
        // The watch holds a reference to the server, so it has to finish and go first. The form
        // goes after the server, when no more files can be handed to it.
        QTRY_VERIFY_WITH_TIMEOUT(watch_->Done(0), 10000);
        watch_.reset();
        instance_.reset();
        form_.reset();
        // The answerer captures this, so it must not stay installed after the test. It is removed
        // after the form, so a message raised while the form closes would still be answered.
        SetMessageAnswerer({});
        // Client timers of closed connections delete themselves later; let them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void floodOfMissingNamesGivesOneMessage()
    {
        QStringList names;
        for (int i = 0; i < 6000; ++i) names.push_back(QStringLiteral("/n%1").arg(i));
        // Encodes and decodes the whole list once to learn how many of the 6000 names survive. The
        // message must account for exactly that many, and the test needs no copy of the size
        // limit.
        const qsizetype sent = static_cast<qsizetype>(DecodeHandOver(EncodeHandOver([&] {
                                                          std::vector<std::string> v;
                                                          for (const QString& n : names) v.push_back(n.toStdString());
                                                          return v;
                                                      }()))
                                                          ->size());
        QVERIFY(sent > 2000 && sent < names.size()); // as many as fit
        QVERIFY(HandToRunningInstance(server_, names));
        QTRY_COMPARE_WITH_TIMEOUT(messages_.size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(watch_->Done(1), 10000);
        // Counted again after the hand-over is done, because the first wait ends as soon as one
        // message is there and would not notice a second.
        QCOMPARE(messages_.size(), 1);
        const QString& m = messages_.front();
        QVERIFY(m.startsWith(QStringLiteral("指定されたファイルは存在しません。\n/n0\n/n1\n")));
        // The message lists 25 names and counts the rest: with 3000 names sent, the last line
        // would give 2975.
        QVERIFY(m.endsWith(QStringLiteral("\nほか %1 件|確認").arg(sent - 25)));
        QVERIFY(form_->Children().isEmpty());
    }

    void handOverDuringTheMessageJoinsTheNextOne()
    {
        const QString bad = dir_->filePath(QStringLiteral("bad.jpg"));
        // The file exists but holds plain text, so it must be reported as unreadable and not as
        // missing.
        WriteBytes(bad.toStdString(), "not a picture at all");
        const QString good = Picture("good.bmp", MakeDib24(3, 3, Gray(5)));
        // While the first message is open, two more starts hand over names.
        onMessage_ = [&] {
            QVERIFY(HandToRunningInstance(server_, {QStringLiteral("/gone/b1.jpg"), good}));
            QVERIFY(HandToRunningInstance(server_, {QStringLiteral("/gone/b2.jpg"), bad}));
            // Both arrive and are opened while the box is up.
            QTRY_VERIFY_WITH_TIMEOUT(watch_->Done(3) && Captions() == QStringList{good}, 10000);
        };
        // This hand-over raises the first message, and the hook runs inside it. One name is
        // missing and one unreadable, and both kinds must share a single box.
        QVERIFY(HandToRunningInstance(server_, {QStringLiteral("/gone/a.jpg"), bad}));
        QTRY_COMPARE_WITH_TIMEOUT(messages_.size(), 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(watch_->Done(3), 10000);
        QCOMPARE(messages_.size(), 2);
        QCOMPARE(maxDepth_, 1); // never a box on top of a box
        const QString shownBad = DisplayName(bad);
        QCOMPARE(messages_[0],
                 QStringLiteral("指定されたファイルは存在しません。\n/gone/a.jpg\n\n読込めないデータ形式です\n") +
                     shownBad + QStringLiteral("|Kumirona"));
        // Holds what the two inner starts brought, merged by kind and in order of arrival. The
        // good picture opened while the box was up and is not mentioned.
        QCOMPARE(messages_[1], QStringLiteral("指定されたファイルは存在しません。\n/gone/b1.jpg\n/gone/b2.jpg\n\n"
                                              "読込めないデータ形式です\n") +
                                   shownBad + QStringLiteral("|Kumirona"));
        // Checked again at the end: bad.jpg was handed over twice and must have left no window
        // behind.
        QCOMPARE(Captions(), QStringList{good});
    }

    void floodOfStartsWhileTheMessageIsUpCostsOneMoreMessage()
    {
        // 1000 starts hand over one missing name each, as fast as they can, while the first
        // message stands as a modal box does (the answerer plays the user who reads it).
        constexpr int kStarts = 1000;
        // Atomic because the flood thread counts up while this thread reads it.
        std::atomic<int> handedOver{0};
        onMessage_ = [&] {
            // The answerer itself shows no window, so a real modal dialog puts the form in the
            // blocked state it has under a message box.
            QDialog box(form_.get());
            box.setModal(true);
            box.show();
            // The flood needs a thread of its own, since this one must keep its event loop turning
            // to serve the connections.
            std::thread flood([&] {
                for (int i = 1; i < kStarts; ++i)
                    if (HandToRunningInstance(server_, {QStringLiteral("/gone/f%1.jpg").arg(i)})) ++handedOver;
            });
            QDeadlineTimer deadline(60000);
            // The flood makes 999 hand-overs, f1 to f999; the 1 added stands for f0, which raised
            // the message. Failed hand-overs are not counted, so one failure keeps the loop going
            // until the deadline.
            while (handedOver.load() + 1 < kStarts && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            flood.join();
            QTest::qWait(500); // the last connections are read
            box.close();
        };
        QVERIFY(HandToRunningInstance(server_, {QStringLiteral("/gone/f0.jpg")}));
        QTRY_VERIFY_WITH_TIMEOUT(messages_.size() >= 2, 60000);
        QCOMPARE(handedOver.load(), kStarts - 1);
        // Leaves time for a wrong third message to show up before the count is taken.
        QTest::qWait(500);
        QCOMPARE(messages_.size(), 2);
        QCOMPARE(maxDepth_, 1);
        QCOMPARE(messages_[0], QStringLiteral("指定されたファイルは存在しません。\n/gone/f0.jpg|確認"));
        // Every name that came while it stood, in the order they came, in the one next message.
        QVERIFY2(
            messages_[1].startsWith(QStringLiteral("指定されたファイルは存在しません。\n/gone/f1.jpg\n/gone/f2.jpg\n")),
            qPrintable(messages_[1]));
        // f1 to f25 are listed, and the remaining 999 - 25 = 974 are counted.
        QVERIFY2(messages_[1].endsWith(QStringLiteral("\n/gone/f25.jpg\nほか %1 件|確認").arg(kStarts - 1 - 25)),
                 qPrintable(messages_[1]));
    }

    // The byte E9 alone is not valid UTF-8. Decoding replaces it with U+FFFD, whose UTF-8 form is
    // EF BF BD, exactly the decoy's name. A path that passes through a lossy conversion anywhere
    // would therefore open the decoy, and its grey 7 instead of 200 gives that away.
    void nameThatIsNotUtf8OpensTheRealFileNotTheDecoy()
    {
        const QByteArray folder = QFile::encodeName(dir_->path());
        const std::string real = folder.toStdString() + "/caf\xE9.bmp";
        const std::string decoy = folder.toStdString() + "/caf\xEF\xBF\xBD.bmp";
        // QTemporaryDir removes by QString names, which cannot name the real file: it goes by its bytes.
        struct RemovedByBytes {
            std::string name;
            ~RemovedByBytes() { std::remove(name.c_str()); }
        } const removed{real};
        QVERIFY(ImgKitBmpFileSave(real, MakeDib24(2, 2, Gray(200)), "", ""));
        QVERIFY(ImgKitBmpFileSave(decoy, MakeDib24(2, 2, Gray(7)), "", ""));

        // From the command line of a second start (sh passes the raw bytes).
        QProcess process;
        process.setProcessEnvironment(SecondStartEnvironment(server_));
        // The command line gets the bare file name. That the caption matches the full path below
        // shows the name was resolved against the second start's folder.
        process.setWorkingDirectory(dir_->path());
        // QProcess takes its arguments as QString, which cannot hold the lone byte, so printf
        // makes it from octal 351, which is E9. The program is $0, and exec puts it in the shell's
        // place, so the exit code is its own.
        process.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf 'caf\\351.bmp')\""),
                       QStringLiteral(KUMIRONA_GUI)});
        // A start that hands its names to a running program ends with 1; version and help end with
        // 0, a refused socket folder with 2.
        QCOMPARE(Finish(process), 1);
        QTRY_COMPARE_WITH_TIMEOUT(form_->Children().size(), qsizetype{1}, 10000);
        // The caption is text, yet it must turn back into the exact bytes of the name.
        QCOMPARE(BytesOfName(form_->Children().front()->Caption()), real);
        QCOMPARE(PixelAt(form_->Children().front()->picture, 0, 0), Gray(200));
        // The first window has to go, so that a count of one after the drop can come only from the
        // drop.
        form_->Children().front()->closeWithoutAsking = true;
        form_->Children().front()->close();
        QTRY_VERIFY(form_->Children().isEmpty());

        // From a drop, whose URL carries the byte percent-encoded.
        QMimeData mime;
        // The folder is encoded from its bytes with the slashes kept, and the last part is written
        // by hand, as a QString path could not supply the byte E9.
        mime.setUrls({QUrl(QStringLiteral("file://") + QString::fromLatin1(folder.toPercentEncoding("/")) +
                           QStringLiteral("/caf%E9.bmp"))});
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Delivered as the window system would, past QApplication's drag bookkeeping.
        static_cast<QObject*>(form_.get())->event(&drop);
        QTRY_COMPARE(form_->Children().size(), qsizetype{1});
        QCOMPARE(PixelAt(form_->Children().front()->picture, 0, 0), Gray(200));
        QVERIFY(messages_.isEmpty());
    }

    void droppedMissingFileIsReportedAsMissing()
    {
        const QString good = Picture("good.bmp", MakeDib24(3, 3, Gray(5)));
        // The missing file comes first, so the good one opening shows that the list goes on after
        // a failure. Nothing is waited for: windows and message must be there when the call
        // returns.
        form_->FormDropFiles({dir_->filePath(QStringLiteral("gone.jpg")), good});
        QCOMPARE(Captions(), QStringList{good});
        QCOMPARE(messages_, QStringList{QStringLiteral("指定されたファイルは存在しません。\n") +
                                        dir_->filePath(QStringLiteral("gone.jpg")) + QStringLiteral("|確認")});
    }

    void versionAndHelpPrintAndEndWithoutAWindow()
    {
        // No display at all: neither may need one, and neither may reach the running program.
        QProcessEnvironment env = SecondStartEnvironment(server_);
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        // In the second case a file name stands before --help, and the option must still win.
        const struct {
            QStringList args;
            const char* start;
        } cases[] = {{{QStringLiteral("--version")}, "kumirona "},
                     {{QStringLiteral("/x/a.jpg"), QStringLiteral("--help")}, "Usage: kumirona [FILE...]\n"}};
        for (const auto& c : cases) {
            QProcess process;
            process.setProcessEnvironment(env);
            process.start(QStringLiteral(KUMIRONA_GUI), c.args);
            QCOMPARE(Finish(process), 0);
            const QByteArray out = process.readAllStandardOutput();
            QVERIFY2(out.startsWith(c.start), out.constData());
            QCOMPARE(process.readAllStandardError(), QByteArray());
        }
        // A hand-over would arrive through this event loop, and /x/a.jpg would then raise a
        // missing-file message. The wait gives it time to do so.
        QTest::qWait(200);
        QVERIFY(messages_.isEmpty()); // nothing was handed over to this instance
        QVERIFY(form_->Children().isEmpty());
    }

    void squattedSocketFolderStopsTheStartWithAMessage()
    {
        // The runtime folder is ours, but someone made the program's folder in it open to all.
        const QString runtime = dir_->filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(runtime + QStringLiteral("/kumirona-instance")));
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        ::chmod(QFile::encodeName(runtime + QStringLiteral("/kumirona-instance")).constData(), 0777);
        // With an empty name the variable is removed, so the start has to find its socket folder
        // through XDG_RUNTIME_DIR, set next.
        QProcessEnvironment env = SecondStartEnvironment({});
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dir_->filePath(QStringLiteral("cache")));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KUMIRONA_GUI), {QStringLiteral("/x/a.jpg")});
        QCOMPARE(Finish(process), 2);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("起動用のフォルダを使用できない")), qPrintable(err));
        // The message must give the mode it found, so that the user can see what to change.
        QVERIFY2(err.contains(QStringLiteral("0777")), qPrintable(err));
        QVERIFY(!QFileInfo::exists(runtime + QStringLiteral("/kumirona-instance/Pelvarin-0")));
    }

    void twoStartsAtOnceEndWithOneProgramAndNoError()
    {
        // A name of its own, so neither start meets the instance that init() made.
        const QString server = dir_->filePath(QStringLiteral("race"));
        QProcess first, second;
        for (QProcess* p : {&first, &second}) p->setProcessEnvironment(SecondStartEnvironment(server));
        first.start(QStringLiteral(KUMIRONA_GUI), {dir_->filePath(QStringLiteral("a.jpg"))});
        second.start(QStringLiteral(KUMIRONA_GUI), {dir_->filePath(QStringLiteral("b.jpg"))});
        QVERIFY(first.waitForStarted(5000) && second.waitForStarted(5000));
        QDeadlineTimer deadline(30000);
        // Ends as soon as one of the two has ended, since the other is expected to stay.
        while (first.state() != QProcess::NotRunning && second.state() != QProcess::NotRunning &&
               !deadline.hasExpired())
            QTest::qWait(20);
        // If neither has ended, second is taken as the loser and the state check below fails. If
        // both have ended, first is the loser and the check that the winner is running fails.
        QProcess& loser = first.state() == QProcess::NotRunning ? first : second;
        QProcess& winner = &loser == &first ? second : first;
        QCOMPARE(loser.state(), QProcess::NotRunning);
        QCOMPARE(loser.exitCode(), 1);
        // Looks for the program's own error prefix alone, so warnings from libraries on stderr do
        // not count.
        QVERIFY2(loser.readAllStandardError().indexOf("kumirona:") < 0, "the loser reported an error");
        QCOMPARE(winner.state(), QProcess::Running);
        // The winner serves: a third start hands over to it.
        QProcess third;
        third.setProcessEnvironment(SecondStartEnvironment(server));
        // Even a start without file names must find the winner and end with 1.
        third.start(QStringLiteral(KUMIRONA_GUI), QStringList{});
        QCOMPARE(Finish(third), 1);
        // The winner keeps running its window, so it has to be stopped by force.
        winner.kill();
        winner.waitForFinished(5000);
    }

private:
    QString Picture(const char* name, ImageBlock picture)
    {
        const QString file = dir_->filePath(QString::fromLatin1(name));
        // QVERIFY returns without a value when it fails, which a function returning QString does
        // not allow, so it sits in a lambda. A failure is recorded, but the path is still
        // returned.
        [&] { QVERIFY(ImgKitBmpFileSave(file.toStdString(), picture, "", "")); }();
        return file;
    }

    QStringList Captions() const
    {
        QStringList captions;
        for (TMDIChild* child : form_->Children()) captions.push_back(child->Caption());
        return captions;
    }

    // An empty server removes the variable, so that a value inherited from the caller's
    // environment cannot slip in. The settings go to a folder apart from the first instance's, and
    // offscreen lets the program run without a display.
    QProcessEnvironment SecondStartEnvironment(const QString& server) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (server.isEmpty()) env.remove(QStringLiteral("KUMIRONA_INSTANCE_NAME"));
        else env.insert(QStringLiteral("KUMIRONA_INSTANCE_NAME"), server);
        env.insert(QStringLiteral("KUMIRONA_SETTINGS_DIR"), dir_->filePath(QStringLiteral("second")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // Waits with the event loop going, so that this first instance keeps serving.
    static int Finish(QProcess& process)
    {
        // Returns the exit code, -1 when the program did not start and -2 when it still runs after
        // 20 seconds. Neither value can be taken for the 0, 1 or 2 the tests expect.
        if (!process.waitForStarted(5000)) return -1;
        QDeadlineTimer deadline(20000);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) QTest::qWait(20);
        return process.state() == QProcess::NotRunning ? process.exitCode() : -2;
    }

    // Members are destroyed in reverse order, so the watch goes before the server it refers to and
    // the folder outlives everything that uses it.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<InstanceServer> instance_;
    std::unique_ptr<HandOverWatch> watch_;
    QString server_;
    QStringList messages_;
    // Runs inside the first message that comes and is used up by it.
    std::function<void()> onMessage_;
    int depth_ = 0, maxDepth_ = 0;
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
