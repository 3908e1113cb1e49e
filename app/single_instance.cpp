#include "app/single_instance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

#include "services/file_names.h"
#include "services/handover.h"
#include "services/handover_failures.h"
#include "app/message_box.h"

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kClientTimeoutMs = 3000;
constexpr int kHandOverRetryMs = 5000;
const char* kBufferProperty = "handOverBuffer";

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}
std::string Bytes(const QString& name)
{
    return BytesOfName(name);
}

// A start error goes to stderr always, and into a box when there is a screen to show it on.
int StartError(const QString& text)
{
    std::fprintf(stderr, "kumirona: %s\n", text.toUtf8().constData());
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        ShowMessage(nullptr, text, kAppTitle, QMessageBox::Ok, QMessageBox::Critical);
    return 2;
}
} // namespace

QString InstanceServerName(QString* error)
{
    const QByteArray overridden = qgetenv("KUMIRONA_INSTANCE_NAME");
    if (!overridden.isEmpty()) return NameFromBytes(overridden.toStdString());
    // The runtime folder when it is really ours, else the user's cache folder; never /tmp, where
    // another user could create the folder first.
    std::vector<std::string> bases;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateBase(runtime.toStdString(), true)) bases.push_back(runtime.toStdString());
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty()) {
        QDir().mkpath(cache);
        if (IsPrivateBase(Bytes(cache), false)) bases.push_back(Bytes(cache));
    }
    std::string folder, reason = "no private folder (XDG_RUNTIME_DIR or the cache folder) is available";
    for (const std::string& base : bases) {
        if (!PrepareSocketFolder(base, folder, reason)) break; // ours was tampered with: say so
        const std::string path = folder + "/Pelvarin-" + std::to_string(::getuid());
        if (path.size() < 100) return NameFromBytes(path);
        reason = "the path " + path + " is too long for a socket";
        folder.clear();
    }
    if (error) {
        *error = QCoreApplication::translate("single_instance",
                                             "起動用のフォルダを使用できないため、Kumirona を起動できません。\n");
        if (!folder.empty()) *error += DisplayName(NameFromBytes(folder)) + QStringLiteral("\n");
        *error += Q(reason);
    }
    return {};
}

bool HandToRunningInstance(const QString& serverName, const QStringList& names)
{
    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::WriteOnly);
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    // The names go only to a program of our own user.
    if (!PeerIsSameUser(static_cast<int>(socket.socketDescriptor()))) {
        socket.abort();
        return false;
    }
    if (!names.isEmpty()) {
        std::vector<std::string> list;
        for (const QString& name : names) list.push_back(AbsoluteBytes(Bytes(name)));
        const std::string payload = EncodeHandOver(list);
        socket.write(payload.data(), static_cast<qint64>(payload.size()));
        if (!socket.waitForBytesWritten(kConnectTimeoutMs) && socket.bytesToWrite() > 0) return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kConnectTimeoutMs);
    return true;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this))
{
    // No socket options: with them Qt binds elsewhere and renames the socket into place, which
    // would replace a live first instance's socket. The folder is private anyway.
    server_->setSocketOptions(QLocalServer::NoOptions);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::NewConnection);
}

InstanceServer::ListenResult InstanceServer::TryListen(const QString& serverName)
{
    error_.clear();
    if (server_->listen(serverName)) return ListenResult::Listening;
    const std::string path = Bytes(serverName);
    switch (ProbeSocket(path)) {
    case SocketProbe::Listening:
    case SocketProbe::Busy: return ListenResult::AlreadyRunning;
    case SocketProbe::Refused:
        // A socket left behind by a program that ended without removing it.
        RemoveStaleSocket(path);
        break;
    default: break;
    }
    if (server_->listen(serverName)) return ListenResult::Listening;
    const SocketProbe again = ProbeSocket(path);
    if (again == SocketProbe::Listening || again == SocketProbe::Busy) return ListenResult::AlreadyRunning;
    error_ = server_->errorString();
    return ListenResult::Failed;
}

void InstanceServer::NewConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!PeerIsSameUser(static_cast<int>(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setProperty(kBufferProperty, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Finished(socket); });
        QTimer::singleShot(kClientTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0) Read(socket);
        if (socket->state() == QLocalSocket::UnconnectedState) Finished(socket);
    }
}

void InstanceServer::Read(QLocalSocket* socket)
{
    QByteArray buffer = socket->property(kBufferProperty).toByteArray();
    buffer += socket->read(static_cast<qint64>(kHandOverLimit) + 1 - buffer.size());
    if (buffer.size() > static_cast<qsizetype>(kHandOverLimit)) {
        socket->setProperty("oversized", true);
        socket->abort();
        return;
    }
    socket->setProperty(kBufferProperty, buffer);
}

void InstanceServer::Finished(QLocalSocket* socket)
{
    if (socket->property("finished").toBool()) return;
    socket->setProperty("finished", true);
    if (socket->bytesAvailable() > 0 && !socket->property("oversized").toBool()) Read(socket);
    const QByteArray buffer = socket->property(kBufferProperty).toByteArray();
    socket->deleteLater();
    if (socket->property("oversized").toBool() || buffer.isEmpty()) return;
    const auto names = DecodeHandOver(std::string_view(buffer.constData(), static_cast<std::size_t>(buffer.size())));
    if (!names) return;
    QStringList list;
    for (const std::string& name : *names) list.push_back(NameFromBytes(name));
    // Opening may show a modal message; it must not run inside the socket's own signal, whose
    // code is not made for a nested event loop.
    if (!list.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, list] { Q_EMIT FilesHandedOver(list); }, Qt::QueuedConnection);
}

int BecomeFirstOrHandOver(InstanceServer& server, const QStringList& names)
{
    QString folderError;
    const QString serverName = InstanceServerName(&folderError);
    if (serverName.isEmpty()) return StartError(folderError);
    // Of two starts at the same moment one becomes the first; the other keeps trying to hand its
    // names over while the first is still getting ready to accept them.
    QDeadlineTimer deadline(kHandOverRetryMs);
    for (;;) {
        if (HandToRunningInstance(serverName, names)) return 1;
        const InstanceServer::ListenResult result = server.TryListen(serverName);
        if (result == InstanceServer::ListenResult::Listening) return 0;
        if (result == InstanceServer::ListenResult::Failed)
            return StartError(
                QCoreApplication::translate("single_instance",
                                            "起動用のソケットを作成できないため、Kumirona を起動できません。\n") +
                DisplayName(serverName) + QStringLiteral("\n") + server.ErrorText());
        if (deadline.hasExpired()) break;
        QThread::msleep(100);
    }
    StartError(QCoreApplication::translate("single_instance", "起動中の Kumirona にファイルを渡せませんでした。\n") +
               DisplayName(serverName));
    return 1;
}

void ReportOpenFailures(QWidget* parent)
{
    static bool showing = false;
    if (showing) return; // the open message's loop shows these after it
    showing = true;
    for (OpenFailureList list = TakeCollectedFailures(); !list.Empty(); list = TakeCollectedFailures()) {
        const FailureMessage message = list.Format(OpenFailureList::kScreenful, [](const char* text, int n) {
            return QCoreApplication::translate("handover_failures", text, nullptr, n).toStdString();
        });
        ShowMessage(parent, Q(message.text), Q(message.caption));
    }
    showing = false;
}
