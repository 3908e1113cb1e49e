#pragma once
// One running program per user. The first start listens on a local socket named after
// "Pelvarin" and the user, in a folder of our own (services/handover.h: owned by the user, mode 0700,
// never the shared temporary folder); a second start finds it, sends its file names and ends.
// Each connection's peer must run as the same user; slow, oversized or malformed clients are
// dropped without opening anything.

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;
class QWidget;

// The socket's full path; KUMIRONA_INSTANCE_NAME overrides it (tests). Empty when no private
// folder can be had; error then holds the message to show.
QString InstanceServerName(QString* error = nullptr);

// True when a running program of this user answered; names (may be empty; file-name strings of
// services/file_names.h) were then handed to it.
bool HandToRunningInstance(const QString& serverName, const QStringList& names);

class InstanceServer : public QObject {
    Q_OBJECT
public:
    enum class ListenResult { Listening, AlreadyRunning, Failed };

    explicit InstanceServer(QObject* parent = nullptr);
    bool Listen(const QString& serverName) { return TryListen(serverName) == ListenResult::Listening; }
    // A leftover socket (connection refused) is replaced; a live or busy one never is.
    ListenResult TryListen(const QString& serverName);
    QString ErrorText() const { return error_; }

Q_SIGNALS:
    void FilesHandedOver(const QStringList& names);

private:
    void NewConnection();
    void Read(QLocalSocket* socket);
    void Finished(QLocalSocket* socket);

    QLocalServer* server_;
    QString error_;
};

// The start of the program: hands names over to a running instance (retrying for a few seconds
// while another start is just becoming the first), or makes server the first instance. Returns
// 0 when this is the first instance, else the exit code (1 handed over, 2 cannot start) after
// showing why.
int BecomeFirstOrHandOver(InstanceServer& server, const QStringList& names);

// Shows what the opens since the last call could not open (services/handover_failures.h), as one
// message; while that message is open, later calls add to the next one instead of opening
// another box.
void ReportOpenFailures(QWidget* parent);
