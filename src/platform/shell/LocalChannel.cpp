#include "platform/shell/LocalChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <sys/socket.h>
#include <unistd.h>

namespace canterel::platform {

namespace {

// The peer's user id of a connected local socket; -1 when the kernel does not tell it.
qint64 peerUserId(const QLocalSocket& socket) {
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0) return -1;
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) !=
            0 ||
        size != sizeof credentials)
        return -1;
    return credentials.uid;
}

} // namespace

qint64 CurrentUserId() {
    return static_cast<qint64>(getuid());
}

QString LocalChannelPath(const QString& name) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo folder(runtime);
    const QString base = !runtime.isEmpty() && folder.isDir() && folder.isWritable()
                             ? folder.absoluteFilePath()
                             : QDir::tempPath();
    return base + QLatin1Char('/') + name;
}

LocalChannelServer::LocalChannelServer(QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &LocalChannelServer::accept);
}

bool LocalChannelServer::listen(const QString& name) {
    const QString path = LocalChannelPath(name);
    if (server_->listen(path)) return true;
    // A socket file left by a process that ended without closing it; one that answers belongs
    // to someone else and stays.
    if (server_->serverError() != QAbstractSocket::AddressInUseError ||
        ChannelListening(name, std::chrono::milliseconds(200)))
        return false;
    QLocalServer::removeServer(path);
    return server_->listen(path);
}

void LocalChannelServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        emit connected(socket, peerUserId(*socket));
    }
}

std::optional<QByteArray> SendAndWait(const QString& name, const QByteArray& message,
                                      qsizetype answerSize, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    QLocalSocket socket;
    socket.connectToServer(LocalChannelPath(name));
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) return std::nullopt;
    socket.write(message);
    QByteArray answer;
    while (answer.size() < answerSize) {
        if (socket.bytesToWrite() > 0 &&
            !socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            return std::nullopt;
        answer += socket.read(answerSize - answer.size());
        if (answer.size() >= answerSize) break;
        if (deadline.hasExpired() ||
            !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return std::nullopt;
    }
    return answer;
}

bool ChannelListening(const QString& name, std::chrono::milliseconds limit) {
    QLocalSocket socket;
    socket.connectToServer(LocalChannelPath(name));
    const bool listening = socket.waitForConnected(static_cast<int>(limit.count()));
    socket.abort();
    return listening;
}

} // namespace canterel::platform
