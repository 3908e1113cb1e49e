/*
 * Asks the desktop portal over D-Bus for file dialogs and for setting the wallpaper, and makes its
 * asynchronous requests look like plain calls. ChooseFile and SetWallpaper build the arguments and
 * hand them to Request(), which subscribes to the answer, sends the call and waits in a nested
 * event loop for an answer, an error, the portal's end or a timeout. Other events of the program
 * are handled during that wait, so its state may have changed when the call returns. The
 * constructor registers the wire types before a filter can be sent.
 */
#include "app/desktop_portal.h"

#include <atomic>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
constexpr int kCallTimeoutMs = 30000;

// The portal's filter on the wire, a(sa(us)): a name and its patterns, kind 0 a glob.
struct WirePattern {
    uint kind = 0;
    QString pattern;
};
struct WireFilter {
    QString name;
    QList<WirePattern> patterns;
};

} // namespace

// These macros specialise a Qt template and must stand at global scope, which is why the unnamed
// namespace is closed and opened again around them.
Q_DECLARE_METATYPE(WirePattern)
Q_DECLARE_METATYPE(WireFilter)

namespace {

// The order of the fields produces the signature (us); the reading operator has to take them in
// the same order.
QDBusArgument& operator<<(QDBusArgument& a, const WirePattern& p)
{
    a.beginStructure();
    a << p.kind << p.pattern;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, WirePattern& p)
{
    a.beginStructure();
    a >> p.kind >> p.pattern;
    a.endStructure();
    return a;
}
// The pattern list is written through the operator above, which gives (sa(us)) for one filter.
QDBusArgument& operator<<(QDBusArgument& a, const WireFilter& f)
{
    a.beginStructure();
    a << f.name << f.patterns;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, WireFilter& f)
{
    a.beginStructure();
    a >> f.name >> f.patterns;
    a.endStructure();
    return a;
}

void RegisterWireTypes()
{
    // A static initialiser runs once per process, however many DesktopPortal objects are made. The
    // list types are registered too, because D-Bus needs a signature for each container it
    // carries.
    static const bool once = [] {
        qDBusRegisterMetaType<WirePattern>();
        qDBusRegisterMetaType<QList<WirePattern>>();
        qDBusRegisterMetaType<WireFilter>();
        qDBusRegisterMetaType<QList<WireFilter>>();
        return true;
    }();
    (void)once;
}

// The filter *.jpg becomes the two globs *.jpg and *.JPG, while a pattern without lower-case
// letters, such as *, is sent once. The patterns sent can therefore differ from those in the
// PortalFilter, and ChooseFile compares names only.
WireFilter ToWire(const PortalFilter& filter)
{
    WireFilter wire{filter.name, {}};
    for (const QString& pattern : filter.patterns) {
        wire.patterns.push_back({0, pattern});
        // Globs match case-sensitively, and cameras write .JPG.
        if (pattern.toUpper() != pattern) wire.patterns.push_back({0, pattern.toUpper()});
    }
    return wire;
}

} // namespace

// Receives the one Response of a request.
class PortalResponse : public QObject {
    Q_OBJECT
public:
    bool arrived = false;
    // 0 means done, 1 cancelled by the user and 2 ended in some other way; the starting value is
    // not a success.
    uint response = 2;
    QVariantMap results;
Q_SIGNALS:
    void Done();
public Q_SLOTS:
    void Response(uint code, const QVariantMap& answer)
    {
        // Only the first answer counts. The fields are filled before Done() is emitted, since that
        // signal ends the wait in Request().
        if (arrived) return;
        arrived = true;
        response = code;
        results = answer;
        Q_EMIT Done();
    }
};

QList<PortalFilter> PortalFiltersFromQt(const QString& filter)
{
    static const QRegularExpression entry(QStringLiteral("^(.*?)\\s*\\(([^()]*)\\)\\s*$"));
    QList<PortalFilter> filters;
    for (const QString& part : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        // "Images (*.png *.jpg);;*.bmp" gives a filter named Images with two patterns, then one
        // whose name and only pattern are both *.bmp. With several pairs of parentheses, the last
        // one holds the patterns.
        const QRegularExpressionMatch m = entry.match(part.trimmed());
        PortalFilter f;
        if (m.hasMatch()) {
            // An entry of parentheses alone takes its pattern text as its name, so the dialog has
            // something to show.
            f.name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            f.patterns = m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        } else {
            // A bare pattern list, as Qt allows.
            f.name = part.trimmed();
            f.patterns = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
        filters.push_back(f);
    }
    return filters;
}

bool WallpaperWantsPortal()
{
    if (QFile::exists(QStringLiteral("/.flatpak-info"))) return true;
    // The session type is tested besides the platform name because a program running through
    // XWayland reports xcb in a Wayland session.
    if (qgetenv("XDG_SESSION_TYPE") == "wayland") return true;
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QString PortalParentWindow(const QWidget* parent)
{
    const QWidget* window = parent ? parent->window() : nullptr;
    // The portal expects the X11 window id in hexadecimal, so id 31 becomes x11:1f. On other
    // platforms, or without a parent, the empty string leaves the dialog without a parent window.
    if (window && QGuiApplication::platformName() == QLatin1String("xcb"))
        return QStringLiteral("x11:") + QString::number(window->winId(), 16);
    return {};
}

DesktopPortal::DesktopPortal(const QDBusConnection& bus) : bus_(bus)
{
    RegisterWireTypes();
}

// Returns 0 when there is no bus, no portal or no such interface, so callers can treat 0 as not
// available.
uint DesktopPortal::InterfaceVersion(const QString& interface) const
{
    if (!bus_.isConnected()) return 0;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kObject, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({QStringLiteral("org.freedesktop.portal.") + interface, QStringLiteral("version")});
    // Starting the portal on first use takes a moment (a missing one answers at once); the window
    // keeps painting meanwhile.
    const QDBusMessage reply = bus_.call(get, QDBus::BlockWithGui, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return 0;
    // Properties.Get wraps its value in a D-Bus variant, which has to be unpacked before the
    // number can be read.
    return qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toUInt();
}

// ok says only that a Response came; whether the user agreed is in response. Without one, error
// holds the reason. A negative timeoutMs waits without a limit.
DesktopPortal::Reply DesktopPortal::Request(const QString& interface, const QString& method, const QVariantList& args,
                                            QVariantMap options, int timeoutMs)
{
    Reply reply;
    if (!bus_.isConnected()) {
        reply.error = QStringLiteral("no session bus");
        return reply;
    }
    // The counter gives each request its own object path, so a second request started during the
    // wait of a first one cannot receive its answer.
    static std::atomic<unsigned> serial{0};
    const QString token = QStringLiteral("kumirona%1").arg(++serial);
    options.insert(QStringLiteral("handle_token"), token);
    // The request's object is known before the call, so its Response cannot come unheard.
    QString sender = bus_.baseService();
    // The bus name :1.42 becomes 1_42, the form the portal uses in the request's path.
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + token;

    PortalResponse catcher;
    QEventLoop loop;
    QObject::connect(&catcher, &PortalResponse::Done, &loop, &QEventLoop::quit);
    const auto listen = [&](const QString& at) {
        return bus_.connect(kService, at, kRequestInterface, QStringLiteral("Response"), &catcher,
                            SLOT(Response(uint, QVariantMap)));
    };
    if (!listen(path)) {
        reply.error = QStringLiteral("cannot listen for the answer");
        return reply;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject,
                                                       QStringLiteral("org.freedesktop.portal.") + interface, method);
    // The options go last, as the portal methods called here expect.
    call.setArguments(QVariantList(args) << options);
    // This limit covers only the call's immediate reply, which names the request object, not the
    // time the user spends in the dialog.
    QDBusPendingCallWatcher watcher(bus_.asyncCall(call, kCallTimeoutMs));
    QString listening = path;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&] {
        const QDBusPendingReply<QDBusObjectPath> handle = watcher;
        if (handle.isError()) {
            reply.error = handle.error().message();
            loop.quit();
            return;
        }
        // Portals older than handle tokens name another object.
        const QString given = handle.value().path();
        // If the Response has already arrived, there is nothing left to wait for and the
        // subscription can stay where it is.
        if (given != listening && !catcher.arrived) {
            bus_.disconnect(kService, listening, kRequestInterface, QStringLiteral("Response"), &catcher,
                            SLOT(Response(uint, QVariantMap)));
            listening = given;
            listen(listening);
        }
    });
    // A portal that ends while its dialog is open never answers.
    QDBusServiceWatcher gone(kService, bus_, QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&gone, &QDBusServiceWatcher::serviceUnregistered, &loop, [&] {
        reply.error = QStringLiteral("the portal ended");
        loop.quit();
    });
    QTimer timer;
    if (timeoutMs >= 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            reply.error = QStringLiteral("no answer");
            loop.quit();
        });
        timer.start(timeoutMs);
    }
    // A quit before exec() would be lost and the loop would then wait for an event that has
    // passed, so the outcome is checked first.
    if (!catcher.arrived && reply.error.isEmpty()) loop.exec();
    // listening is used here instead of path, because the reply may have moved the subscription to
    // another object.
    bus_.disconnect(kService, listening, kRequestInterface, QStringLiteral("Response"), &catcher,
                    SLOT(Response(uint, QVariantMap)));
    // An answer that arrived counts even if an error was noted as well, such as a timeout just
    // after it.
    if (catcher.arrived) {
        reply.ok = true;
        reply.response = catcher.response;
        reply.results = catcher.results;
    }
    return reply;
}

std::optional<FileAnswer> DesktopPortal::ChooseFile(QWidget* parent, const FileRequest& request)
{
    const QList<PortalFilter> filters = PortalFiltersFromQt(request.filter);
    QList<WireFilter> wire;
    for (const PortalFilter& f : filters) wire.push_back(ToWire(f));
    QVariantMap options;
    options.insert(QStringLiteral("modal"), true);
    if (!wire.isEmpty()) {
        options.insert(QStringLiteral("filters"), QVariant::fromValue(wire));
        // filterIndex counts from 1, so 2 selects wire[1]; 0 or a number past the end selects the
        // first filter.
        const int chosen = request.filterIndex >= 1 && request.filterIndex <= wire.size() ? request.filterIndex - 1 : 0;
        options.insert(QStringLiteral("current_filter"), QVariant::fromValue(wire[chosen]));
    }
    // The folder goes as bytes ending in a zero: file names need not be UTF-8.
    if (!request.folder.isEmpty())
        options.insert(QStringLiteral("current_folder"), QFile::encodeName(request.folder) + '\0');
    if (request.save) {
        options.insert(QStringLiteral("current_name"), request.proposedName);
    } else {
        options.insert(QStringLiteral("multiple"), false);
    }
    const Reply reply =
        Request(QStringLiteral("FileChooser"), request.save ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"),
                {PortalParentWindow(parent), request.caption}, options, -1);
    // Three outcomes are kept apart: nullopt when the portal gave no usable answer, an empty
    // FileAnswer when the user cancelled or chose something that is not a local file, and a filled
    // one for a choice.
    if (!reply.ok || reply.response == 2) return std::nullopt;
    if (reply.response != 0) return FileAnswer{};
    const QStringList uris = reply.results.value(QStringLiteral("uris")).toStringList();
    const QUrl url = uris.isEmpty() ? QUrl() : QUrl(uris.first());
    if (!url.isLocalFile()) return FileAnswer{};
    FileAnswer answer{url.toLocalFile(), request.filterIndex};
    // A portal may leave this out; the answer then keeps the index that was asked for.
    const QVariant current = reply.results.value(QStringLiteral("current_filter"));
    if (current.canConvert<QDBusArgument>()) {
        const WireFilter picked = qdbus_cast<WireFilter>(current.value<QDBusArgument>());
        // Names are compared because ToWire may have added patterns. If two filters share a name,
        // the later one is taken.
        for (int i = 0; i < filters.size(); ++i)
            if (filters[i].name == picked.name) answer.filterIndex = i + 1;
    }
    return answer;
}

// reason is written only when the result is Failed; the other results leave it as the caller
// passed it.
DesktopPortal::WallpaperResult DesktopPortal::SetWallpaper(QWidget* parent, const QString& file, QString& reason)
{
    QFile picture(file);
    if (!picture.open(QIODevice::ReadOnly)) {
        reason = picture.errorString();
        return WallpaperResult::Failed;
    }
    // A file handle rather than a name: a sandboxed program's files have other names outside.
    const QDBusUnixFileDescriptor handle(picture.handle());
    QVariantMap options;
    options.insert(QStringLiteral("show-preview"), false);
    options.insert(QStringLiteral("set-on"), QStringLiteral("background"));
    // The wait ends after two minutes, unlike that of the file dialog, and then counts as Failed.
    const Reply reply = Request(QStringLiteral("Wallpaper"), QStringLiteral("SetWallpaperFile"),
                                {PortalParentWindow(parent), QVariant::fromValue(handle)}, options, 120000);
    if (!reply.ok) {
        reason = reply.error;
        return WallpaperResult::Failed;
    }
    if (reply.response == 1) return WallpaperResult::Cancelled;
    if (reply.response != 0) {
        reason = QStringLiteral("the portal refused");
        return WallpaperResult::Failed;
    }
    return WallpaperResult::Set;
}

#include "desktop_portal.moc"
