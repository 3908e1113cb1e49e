#pragma once
// One running program per user. The first start listens on a private local socket named after
// "Pelvarin" and the user (in the user's runtime folder, owner-only access); a second start finds
// it, sends its file names (app/handover.h) and ends. Slow, oversized or malformed clients are
// dropped without opening anything.

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// The socket's full path; KUMIRONA_INSTANCE_NAME overrides it (tests).
QString InstanceServerName();

// True when a running program answered; names (may be empty) were then handed to it.
bool HandToRunningInstance(const QString& serverName, const QStringList& names);

class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    bool Listen(const QString& serverName);

Q_SIGNALS:
    void FilesHandedOver(const QStringList& names);

private:
    void NewConnection();
    void Read(QLocalSocket* socket);
    void Finished(QLocalSocket* socket);

    QLocalServer* server_;
};
