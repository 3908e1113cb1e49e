// The desktop's portals, against a fake portal on a private bus of our own (dbus-daemon started
// for the test): the file chooser's filters, folder and answers, cancelling, a portal that is
// missing or ends without answering, and the wallpaper handed over as a file handle, with the
// desktop's own tools as the fallback.

#include <cstdio>
#include <cstdlib>
#include <csignal>

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

#include "app/desktop_portal.h"
#include "app/wallpaper_commands.h"
#include "tests/support/ui_fixture.h"

namespace {

// What the fake portal heard and how it answers.
struct Heard {
    QString interface;
    QString method;
    // Without the last argument, which handleMessage moves into options.
    QVariantList args;
    QVariantMap options;
    QByteArray handedFile; // the wallpaper's bytes, read through the handle
};

// Registered as a virtual object, it gets calls in one handler without declaring interfaces. A
// test sets response, results and answer first, makes its call, then reads what arrived from
// heard.
class FakePortal : public QDBusVirtualObject {
public:
    QList<Heard> heard;
    uint response = 0;
    QVariantMap results;
    bool answer = true; // false: the request is taken and never answered
    uint version = 3;

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // A property read is answered with version, whichever property was asked for, and is not
        // recorded, so heard counts only real portal methods.
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(version))));
            return true;
        }
        Heard h{message.interface(), message.member(), message.arguments(), {}, {}};
        // The options come last in the portal methods used here. takeLast removes them, so after
        // OpenFile args holds only the parent window and the title. The map arrives still in wire
        // form, hence qdbus_cast.
        if (!h.args.isEmpty()) h.options = qdbus_cast<QVariantMap>(h.args.takeLast());
        for (const QVariant& a : h.args)
            if (a.canConvert<QDBusUnixFileDescriptor>()) {
                // Read here, while the argument still holds the descriptor. A QFile opened on a
                // descriptor does not close it; that stays with QDBusUnixFileDescriptor.
                QFile file;
                if (file.open(qvariant_cast<QDBusUnixFileDescriptor>(a).fileDescriptor(), QIODevice::ReadOnly))
                    h.handedFile = file.readAll();
            }
        heard.push_back(h);
        // The request path is built from the caller's unique name and its token, so the caller can
        // work it out before the reply comes. A sender ":1.42" with token "t" gives
        // ".../request/1_42/t". Any other path would send the Response where nobody listens.
        QString sender = message.service();
        sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') +
                             h.options.value(QStringLiteral("handle_token")).toString();
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        // The reply with the path goes out first, then the Response on the same connection, so
        // they arrive in that order. With answer false the caller has a request path and hears
        // nothing more.
        if (answer) {
            QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                             QStringLiteral("Response"));
            // The code comes before the map: 0 is a choice made, 1 a cancel, 2 any other end.
            signal << response << results;
            connection.send(signal);
        }
        return true;
    }
};

QString gBusAddress;
// Stays 0 until main has read the daemon's number.
pid_t gBusPid = 0;

} // namespace

// The filter a portal names as the one the user chose, (sa(us)), as a portal sends it.
struct TestGlob {
    // 0 marks a glob pattern, the kind the open test also expects in the filters sent to the
    // portal.
    uint kind = 0;
    QString glob;
};
struct ChosenFilter {
    QString name;
    QList<TestGlob> globs;
};
// Lets a QVariant hold the type; the macro has to stand outside any namespace. Sending it over
// D-Bus also needs the stream operators below and qDBusRegisterMetaType at run time.
Q_DECLARE_METATYPE(TestGlob)
Q_DECLARE_METATYPE(ChosenFilter)
QDBusArgument& operator<<(QDBusArgument& a, const TestGlob& g)
{
    a.beginStructure();
    // The order of the fields makes the wire signature, here (us).
    a << g.kind << g.glob;
    a.endStructure();
    return a;
}
// qDBusRegisterMetaType needs both directions, so the reading operator must exist and take the
// fields in the order they are written.
const QDBusArgument& operator>>(const QDBusArgument& a, TestGlob& g)
{
    a.beginStructure();
    a >> g.kind >> g.glob;
    a.endStructure();
    return a;
}
QDBusArgument& operator<<(QDBusArgument& a, const ChosenFilter& f)
{
    a.beginStructure();
    // The list is written through the operator for TestGlob, which gives (sa(us)).
    a << f.name << f.globs;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, ChosenFilter& f)
{
    a.beginStructure();
    a >> f.name >> f.globs;
    a.endStructure();
    return a;
}

// One fake portal and one bus connection serve all the tests. initTestCase puts them on the bus
// once, and init clears what the last test heard and set, so a test that takes the service name
// away must put it back itself.
class DesktopPortalTest : public QObject {
    Q_OBJECT
private:
    UiFixture f_;
    FakePortal portal_;
    // A placeholder without a connection until initTestCase replaces it.
    QDBusConnection service_ = QDBusConnection(QString());

    FileRequest OpenRequest() const
    {
        FileRequest r;
        r.caption = QStringLiteral("開く");
        r.folder = f_.Dir().path();
        r.filter = QStringLiteral("JPEG (*.jpg *.jpeg);;PNG (*.png);;すべて (*)");
        // Counted from 1, so 2 is PNG and the last filter is 3.
        r.filterIndex = 2;
        return r;
    }

private Q_SLOTS:
    void initTestCase()
    {
        service_ = QDBusConnection::connectToBus(gBusAddress, QStringLiteral("fake-portal"));
        QVERIFY(service_.isConnected());
        QVERIFY(service_.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal_));
        // The name comes after the object, so whoever finds the service on the bus also finds
        // something behind it.
        QVERIFY(service_.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }
    void init()
    {
        f_.Init();
        portal_.heard.clear();
        portal_.response = 0;
        portal_.results.clear();
        portal_.answer = true;
    }

    void qtFiltersBecomeNamedPatternLists()
    {
        // Four shapes: a name with its list, the same with a trailing blank, a bare list, and a
        // list in brackets without a name, which is named after its patterns.
        const QList<PortalFilter> filters =
            PortalFiltersFromQt(QStringLiteral("JPEG (*.jpg *.jpeg);;画像 (*.png *.bmp) ;;*.tif *.tiff;;(*.gif)"));
        QCOMPARE(filters.size(), 4);
        QCOMPARE(filters[0].name, QStringLiteral("JPEG"));
        QCOMPARE(filters[0].patterns, QStringList({"*.jpg", "*.jpeg"}));
        QCOMPARE(filters[1].name, QStringLiteral("画像"));
        QCOMPARE(filters[1].patterns, QStringList({"*.png", "*.bmp"}));
        QCOMPARE(filters[2].name, QStringLiteral("*.tif *.tiff")); // a bare list names itself
        QCOMPARE(filters[2].patterns, QStringList({"*.tif", "*.tiff"}));
        QCOMPARE(filters[3].name, QStringLiteral("*.gif"));
        QVERIFY(PortalFiltersFromQt(QString()).isEmpty());
    }

    void openAsksWithFiltersAndFolderAndTakesTheChosenFile()
    {
        const QString chosen = f_.Dir().path() + QStringLiteral("/写真 1.png");
        // The blank and the Japanese characters check that the URL turns back into exactly the
        // same path.
        portal_.results.insert(QStringLiteral("uris"), QStringList{QUrl::fromLocalFile(chosen).toString()});
        DesktopPortal portal;
        QCOMPARE(portal.InterfaceVersion(QStringLiteral("FileChooser")), 3u);
        const std::optional<FileAnswer> answer = portal.ChooseFile(nullptr, OpenRequest());
        QVERIFY(answer);
        QCOMPARE(answer->fileName, chosen);
        QCOMPARE(answer->filterIndex, 2); // the portal named no filter: the asked one stays
        // The filter the user picked in the portal's dialog comes back as its index.
        qDBusRegisterMetaType<TestGlob>();
        // The glob, its list and the filter around them must all be registered before the fake
        // puts the filter in a Response.
        qDBusRegisterMetaType<QList<TestGlob>>();
        qDBusRegisterMetaType<ChosenFilter>();
        portal_.results.insert(QStringLiteral("current_filter"),
                               QVariant::fromValue(ChosenFilter{QStringLiteral("すべて"), {{0, QStringLiteral("*")}}}));
        // The uris are still in results, so this is again a successful choice. "すべて" is the third
        // filter, and its index replaces the 2 that was asked for.
        QCOMPARE(DesktopPortal().ChooseFile(nullptr, OpenRequest())->filterIndex, 3);
        // Drops the second call, so the checks below look at the first one alone.
        portal_.heard.removeLast();
        QCOMPARE(portal_.heard.size(), 1);
        const Heard& h = portal_.heard[0];
        QCOMPARE(h.interface, QStringLiteral("org.freedesktop.portal.FileChooser"));
        QCOMPARE(h.method, QStringLiteral("OpenFile"));
        QCOMPARE(h.args.value(1).toString(), QStringLiteral("開く"));
        // The folder travels as bytes with a closing zero byte, not as a string.
        QCOMPARE(h.options.value(QStringLiteral("current_folder")).toByteArray(),
                 QFile::encodeName(f_.Dir().path()) + '\0');
        QCOMPARE(h.options.value(QStringLiteral("multiple")).toBool(), false);
        // The filters as the portal reads them: names, and each glob also in capitals.
        const QDBusArgument wire = h.options.value(QStringLiteral("filters")).value<QDBusArgument>();
        QCOMPARE(wire.currentSignature(), QStringLiteral("a(sa(us))"));
        QStringList seen;
        // A QDBusArgument is read forward only, so the loops follow the signature: an array of
        // filters, each with a name and an array of kind and glob. Each begin needs its end before
        // the next value is read.
        wire.beginArray();
        while (!wire.atEnd()) {
            QString name;
            wire.beginStructure();
            wire >> name;
            QStringList globs;
            wire.beginArray();
            while (!wire.atEnd()) {
                // Starts at a value the check refuses, so a failed read cannot pass for 0.
                uint kind = 9;
                QString glob;
                wire.beginStructure();
                wire >> kind >> glob;
                wire.endStructure();
                QCOMPARE(kind, 0u);
                globs << glob;
            }
            wire.endArray();
            wire.endStructure();
            seen << name + QLatin1Char(':') + globs.join(QLatin1Char(' '));
        }
        wire.endArray();
        // "*.jpg" is followed by "*.JPG", while "*" has no capitals and appears once.
        QCOMPARE(seen, QStringList({"JPEG:*.jpg *.JPG *.jpeg *.JPEG", "PNG:*.png *.PNG", "すべて:*"}));
    }

    void saveProposesTheNameAndCancelIsAnEmptyAnswer()
    {
        portal_.response = 1;
        FileRequest r = OpenRequest();
        r.save = true;
        r.proposedName = QStringLiteral("夕焼け.jpg");
        const std::optional<FileAnswer> answer = DesktopPortal().ChooseFile(nullptr, r);
        QVERIFY(answer);
        // A cancel is an answer with an empty name. No answer at all would mean that the portal
        // failed, as with response 2 in the next test.
        QVERIFY(answer->fileName.isEmpty());
        QCOMPARE(portal_.heard[0].method, QStringLiteral("SaveFile"));
        QCOMPARE(portal_.heard[0].options.value(QStringLiteral("current_name")).toString(),
                 QStringLiteral("夕焼け.jpg"));
    }

    void aPortalThatEndsOtherwiseLeavesTheChoiceToOurDialog()
    {
        portal_.response = 2;
        QVERIFY(!DesktopPortal().ChooseFile(nullptr, OpenRequest()));
        // Not a local file: no name.
        portal_.response = 0;
        portal_.results.insert(QStringLiteral("uris"), QStringList{QStringLiteral("https://example.org/a.jpg")});
        const std::optional<FileAnswer> remote = DesktopPortal().ChooseFile(nullptr, OpenRequest());
        QVERIFY(remote && remote->fileName.isEmpty());
    }

    void aPortalThatEndsWithoutAnsweringIsNoAnswer()
    {
        portal_.answer = false;
        // Fires while ChooseFile is waiting for the Response; the service name leaving the bus is
        // what ends the wait.
        QTimer::singleShot(200, this,
                           [this] { service_.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop")); });
        QVERIFY(!DesktopPortal().ChooseFile(nullptr, OpenRequest()));
        // The request did arrive, so the missing answer comes from the portal's end and not from a
        // failed call.
        QCOMPARE(portal_.heard.size(), 1);
        // init does not register the name, and the tests that follow need it.
        QVERIFY(service_.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    void noPortalOnTheBusIsVersionZero()
    {
        // connectToBus does not throw here; it returns a connection that is not connected, and
        // DesktopPortal has to cope with it.
        QDBusConnection lonely =
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("lonely"));
        DesktopPortal portal(lonely);
        QCOMPARE(portal.InterfaceVersion(QStringLiteral("FileChooser")), 0u);
        QVERIFY(!portal.ChooseFile(nullptr, OpenRequest()));
        QDBusConnection::disconnectFromBus(QStringLiteral("lonely"));
    }

    void theOptionSendsTheOpenDialogThroughThePortal()
    {
        const QString chosen = f_.Dir().path() + QStringLiteral("/a.jpg");
        portal_.results.insert(QStringLiteral("uris"), QStringList{QUrl::fromLocalFile(chosen).toString()});
        const FileAnswerer tests = SetFileAnswerer({}); // the real path, not the fixture's stand-in
        Settings().PortalFileDialogs = 1;
        const FileAnswer answer = AskFileName(nullptr, OpenRequest());
        // Setting and answerer are restored before the checks, because a failing QCOMPARE leaves
        // the function at once and later tests would run with them changed.
        Settings().PortalFileDialogs = 0;
        SetFileAnswerer(tests);
        QCOMPARE(answer.fileName, chosen);
        QCOMPARE(portal_.heard.size(), 1);
    }

    void theWallpaperGoesAsAFileHandle()
    {
        qputenv("XDG_SESSION_TYPE", "wayland");
        // Keeps anything stored under the data folder in the test's own directory, away from the
        // user's files.
        qputenv("XDG_DATA_HOME", (f_.Dir().path() + QStringLiteral("/data")).toUtf8());
        const ImageBlock picture = MakeDib24(8, 6, Gray(120));
        QVERIFY(wallpaper_commands::SetWallpaper(nullptr, picture, false, {}));
        QCOMPARE(portal_.heard.size(), 1);
        QCOMPARE(portal_.heard[0].interface, QStringLiteral("org.freedesktop.portal.Wallpaper"));
        QCOMPARE(portal_.heard[0].method, QStringLiteral("SetWallpaperFile"));
        // "BM" opens every BMP file; the fake read these bytes through the handle, so the handle
        // was open and readable on its side.
        QVERIFY(portal_.heard[0].handedFile.startsWith("BM"));
        QCOMPARE(portal_.heard[0].options.value(QStringLiteral("set-on")).toString(), QStringLiteral("background"));
        QVERIFY(f_.Messages().isEmpty());
        // Refused: the desktop's tools are tried next; with none known the user is told where the file is.
        portal_.response = 2;
        QVERIFY(!wallpaper_commands::SetWallpaper(nullptr, picture, false, {}));
        // The list was empty after the first call, so this message belongs to the refusal.
        QCOMPARE(f_.Messages().size(), 1);
        QVERIFY(f_.Messages()[0].contains(QStringLiteral("自動では設定できません")));
        qunsetenv("XDG_SESSION_TYPE");
    }
};

// The order matters: start the bus, publish its address in the environment, then create the
// application and the tests, and stop the bus last.
int main(int argc, char** argv)
{
    // A bus of the test's own, so the user's desktop never sees the fake portal.
    FILE* daemon = popen("dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1", "r");
    char address[512] = {}, pid[64] = {};
    // The daemon prints its address on the first line and its process number on the second, so the
    // reads must keep this order.
    if (!daemon || !fgets(address, sizeof address, daemon) || !fgets(pid, sizeof pid, daemon)) {
        std::fprintf(stderr, "dbus-daemon could not be started\n");
        return 1;
    }
    // With --fork the started process ends while the bus runs on, so pclose does not wait for the
    // bus, and its number is needed to stop it later.
    pclose(daemon);
    // fgets keeps the line break, which must not become part of the address.
    gBusAddress = QString::fromUtf8(address).trimmed();
    gBusPid = static_cast<pid_t>(std::atol(pid));
    // Qt reads this variable when the session bus is first used, so it has to be set before any
    // code asks for that bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", gBusAddress.toUtf8());
    int status = 0;
    {
        // The block destroys the tests and the application before the bus is stopped.
        QApplication app(argc, argv);
        DesktopPortalTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    // atol gives 0 for text that is no number, and kill with 0 would signal the test's whole
    // process group.
    if (gBusPid > 0) kill(gBusPid, SIGTERM);
    return status;
}

#include "desktop_portal_test.moc"
