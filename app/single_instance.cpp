#include "app/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

#include "app/handover.h"

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kClientTimeoutMs = 3000;
const char* kBufferProperty = "handOverBuffer";
} // namespace

QString InstanceServerName()
{
    const QByteArray overridden = qgetenv("KUMIRONA_INSTANCE_NAME");
    if (!overridden.isEmpty()) return QString::fromLocal8Bit(overridden);
    // The runtime folder belongs to the user alone; /tmp would let another user take the name first.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + QStringLiteral("/Pelvarin-%1").arg(static_cast<qulonglong>(getuid()));
}

bool HandToRunningInstance(const QString& serverName, const QStringList& names)
{
    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::WriteOnly);
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    if (!names.isEmpty()) {
        std::vector<std::string> list;
        for (const QString& name : names) list.push_back(QFileInfo(name).absoluteFilePath().toStdString());
        const std::string payload = EncodeHandOver(list);
        socket.write(payload.data(), static_cast<qint64>(payload.size()));
        socket.waitForBytesWritten(kConnectTimeoutMs);
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kConnectTimeoutMs);
    return true;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::NewConnection);
}

bool InstanceServer::Listen(const QString& serverName)
{
    if (server_->listen(serverName)) return true;
    // A socket left behind by a program that crashed: nobody answers on it, so take it over.
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (probe.waitForConnected(200)) return false;
    QLocalServer::removeServer(serverName);
    return server_->listen(serverName);
}

void InstanceServer::NewConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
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
    for (const std::string& name : *names) list.push_back(QString::fromStdString(name));
    if (!list.isEmpty()) Q_EMIT FilesHandedOver(list);
}
