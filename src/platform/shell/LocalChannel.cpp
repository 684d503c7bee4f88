#include "platform/shell/LocalChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <system_error>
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

// Why `folder` is not one only this user can enter; empty when it is. A link is not followed: it
// could lead anywhere.
QString notOwnFolder(const QString& folder) {
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return QString::fromStdString(std::generic_category().message(errno));
    if (!S_ISDIR(info.st_mode)) return QStringLiteral("it is not a folder");
    if (info.st_uid != ::geteuid()) return QStringLiteral("it belongs to another user");
    if ((info.st_mode & 077) != 0) return QStringLiteral("other users may enter it");
    return {};
}

// The user's own folder in the shared temporary folder, made when missing.
QString temporaryFolder(QString& why) {
    const QString folder = QDir::tempPath() + QStringLiteral("/canterel-run-%1").arg(CurrentUserId());
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        why = QStringLiteral("%1: %2").arg(folder, QString::fromStdString(std::generic_category().message(errno)));
        return {};
    }
    if (const QString problem = notOwnFolder(folder); !problem.isEmpty()) {
        why = QStringLiteral("%1: %2").arg(folder, problem);
        return {};
    }
    return folder;
}

// Whether the process at the other end of a connected socket runs as this user.
bool peerIsThisUser(const QLocalSocket& socket) {
    return peerUserId(socket) == CurrentUserId();
}

} // namespace

qint64 CurrentUserId() {
    return static_cast<qint64>(getuid());
}

QString LocalChannelFolder(QString* why) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && notOwnFolder(runtime).isEmpty()) return QFileInfo(runtime).absoluteFilePath();
    QString problem;
    const QString folder = temporaryFolder(problem);
    if (why) *why = problem;
    return folder;
}

QString LocalChannelPath(const QString& name) {
    const QString folder = LocalChannelFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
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
    // Nothing goes to a listener of another user, whatever made it able to listen there.
    if (!peerIsThisUser(socket)) return std::nullopt;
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
    const bool listening =
        socket.waitForConnected(static_cast<int>(limit.count())) && peerIsThisUser(socket);
    socket.abort();
    return listening;
}

} // namespace canterel::platform
