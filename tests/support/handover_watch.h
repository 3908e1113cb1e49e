#pragma once
// The first instance's side of hand-overs, for tests that must tell "nothing arrived" from "not
// arrived yet": how many connections the server took, and whether it is done with all of them
// (each one's peer gone, so its names, if any, are on their way to the window).

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>

#include "app/single_instance.h"

class HandOverWatch {
public:
    explicit HandOverWatch(InstanceServer& instance) : server_(instance.findChild<QLocalServer*>())
    {
        // Connected after the instance's own handler, so a socket counted here is already taken.
        if (server_) taken_ = QObject::connect(server_, &QLocalServer::newConnection, [this] { ++count_; });
    }
    ~HandOverWatch() { QObject::disconnect(taken_); }
    HandOverWatch(const HandOverWatch&) = delete;
    HandOverWatch& operator=(const HandOverWatch&) = delete;

    // At least n connections taken and every one closed; what they handed over is then delivered
    // before this returns true. For QTRY_VERIFY.
    bool Done(int n) const
    {
        if (!server_ || count_ < n) return false;
        for (const QLocalSocket* socket : server_->findChildren<QLocalSocket*>())
            if (socket->state() != QLocalSocket::UnconnectedState) return false;
        QCoreApplication::sendPostedEvents();
        return true;
    }

private:
    QLocalServer* server_;
    QMetaObject::Connection taken_;
    int count_ = 0;
};
