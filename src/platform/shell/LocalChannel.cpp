#include "platform/shell/LocalChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace canterel::platform {

namespace {

using namespace std::chrono_literals;

// Connections the kernel holds for the listener before it takes them.
constexpr int ListenQueue = 50;
// Bytes a connection takes in one turn of the event loop, so a peer that keeps sending cannot
// hold the loop.
constexpr qsizetype ReceiveTurn = 64 * 1024;

// A socket descriptor, closed with its owner.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    int release() { return std::exchange(descriptor_, -1); }

private:
    int descriptor_ = -1;
};

Descriptor newSocket() {
    return Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

// The address of the socket file `path`; nothing when the path is empty or too long for one.
std::optional<sockaddr_un> socketAddress(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return address;
}

const sockaddr* asAddress(const sockaddr_un& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

// The peer's user id of a connected local socket; -1 when the kernel does not tell it.
qint64 peerUserId(int descriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return -1;
    return credentials.uid;
}

// Whether `events` came on `descriptor` (or it failed, which the next call tells) before the
// deadline.
bool waitFor(int descriptor, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd entry{descriptor, events, 0};
        const qint64 left = deadline.remainingTime(); // -1: no deadline
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min<qint64>(left, INT_MAX)));
        if (ready != -1 || errno != EINTR) return ready > 0;
    }
}

// A connection to the channel `name` whose listener runs as this user, made before the
// deadline; none when no one, or only someone else, listens there. Nothing goes to a listener
// of another user, whatever made it able to listen there.
Descriptor connectTo(const QString& name, const QDeadlineTimer& deadline) {
    const std::optional<sockaddr_un> address = socketAddress(QFile::encodeName(LocalChannelPath(name)));
    if (!address) return {};
    Descriptor socket = newSocket();
    if (!socket.valid()) return {};
    while (::connect(socket.get(), asAddress(*address), sizeof *address) != 0) {
        // The listener's queue is full until its event loop takes the waiting connections.
        if (errno != EAGAIN || deadline.hasExpired()) return {};
        std::this_thread::sleep_for(5ms);
    }
    if (peerUserId(socket.get()) != CurrentUserId()) return {};
    return socket;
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

LocalChannelConnection::LocalChannelConnection(int descriptor, QObject* parent)
    : QObject(parent), descriptor_(descriptor),
      readable_(new QSocketNotifier(descriptor, QSocketNotifier::Read, this)),
      writable_(new QSocketNotifier(descriptor, QSocketNotifier::Write, this)) {
    writable_->setEnabled(false);
    connect(readable_, &QSocketNotifier::activated, this, &LocalChannelConnection::receive);
    connect(writable_, &QSocketNotifier::activated, this, &LocalChannelConnection::send);
}

LocalChannelConnection::~LocalChannelConnection() {
    close();
}

// The notifiers are stopped, not deleted: one of them may be delivering the event this runs in.
void LocalChannelConnection::close() {
    if (descriptor_ < 0) return;
    readable_->setEnabled(false);
    writable_->setEnabled(false);
    ::close(std::exchange(descriptor_, -1));
}

QByteArray LocalChannelConnection::readAll() {
    return std::exchange(received_, QByteArray());
}

void LocalChannelConnection::write(const QByteArray& bytes) {
    if (descriptor_ < 0) return;
    unsent_ += bytes;
    send();
}

void LocalChannelConnection::abort() {
    if (descriptor_ < 0) return;
    close();
    unsent_.clear();
    emit disconnected();
}

void LocalChannelConnection::send() {
    while (!unsent_.isEmpty()) {
        const ssize_t sent = ::send(descriptor_, unsent_.constData(),
                                    static_cast<size_t>(unsent_.size()), MSG_NOSIGNAL);
        if (sent >= 0) {
            unsent_.remove(0, sent);
        } else if (errno == EAGAIN) {
            writable_->setEnabled(true);
            return;
        } else if (errno != EINTR) {
            abort();
            return;
        }
    }
    writable_->setEnabled(false);
}

void LocalChannelConnection::receive() {
    const qsizetype before = received_.size();
    bool ended = false;
    while (received_.size() - before < ReceiveTurn) {
        char block[4096];
        const ssize_t got = ::recv(descriptor_, block, sizeof block, 0);
        if (got > 0) {
            received_.append(block, got);
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            ended = true;
            break;
        } else if (errno == EAGAIN) {
            break;
        }
    }
    if (received_.size() > before) emit readyRead();
    if (ended) abort(); // the peer closed its end
}

LocalChannelServer::LocalChannelServer(QObject* parent) : QObject(parent) {}

LocalChannelServer::~LocalChannelServer() {
    if (descriptor_ < 0) return;
    delete pending_;
    ::close(descriptor_);
    ::unlink(path_.constData());
}

bool LocalChannelServer::listen(const QString& name) {
    if (descriptor_ >= 0) return false;
    const QByteArray path = QFile::encodeName(LocalChannelPath(name));
    const std::optional<sockaddr_un> address = socketAddress(path);
    if (!address) return false;
    Descriptor socket = newSocket();
    if (!socket.valid()) return false;
    bool bound = ::bind(socket.get(), asAddress(*address), sizeof *address) == 0;
    // A socket file left by a process that ended without closing it; one that answers belongs
    // to someone else and stays.
    if (!bound && errno == EADDRINUSE && !ChannelListening(name, 200ms)) {
        ::unlink(path.constData());
        bound = ::bind(socket.get(), asAddress(*address), sizeof *address) == 0;
    }
    if (!bound) return false;
    // Only the owner may connect.
    if (::chmod(path.constData(), S_IRWXU) != 0 || ::listen(socket.get(), ListenQueue) != 0) {
        ::unlink(path.constData());
        return false;
    }
    descriptor_ = socket.release();
    path_ = path;
    pending_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(pending_, &QSocketNotifier::activated, this, &LocalChannelServer::accept);
    return true;
}

void LocalChannelServer::accept() {
    for (;;) {
        const int descriptor = ::accept4(descriptor_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        auto* connection = new LocalChannelConnection(descriptor, this);
        connect(connection, &LocalChannelConnection::disconnected, connection, &QObject::deleteLater);
        emit connected(connection, peerUserId(descriptor));
    }
}

std::optional<QByteArray> SendAndWait(const QString& name, const QByteArray& message,
                                      qsizetype answerSize, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    const Descriptor socket = connectTo(name, deadline);
    if (!socket.valid()) return std::nullopt;
    for (qsizetype sent = 0; sent < message.size();) {
        const ssize_t count = ::send(socket.get(), message.constData() + sent,
                                     static_cast<size_t>(message.size() - sent), MSG_NOSIGNAL);
        if (count >= 0)
            sent += count;
        else if (errno != EINTR && (errno != EAGAIN || !waitFor(socket.get(), POLLOUT, deadline)))
            return std::nullopt;
    }
    QByteArray answer;
    while (answer.size() < answerSize) {
        char block[256];
        const auto wanted = std::min<qsizetype>(sizeof block, answerSize - answer.size());
        const ssize_t got = ::recv(socket.get(), block, static_cast<size_t>(wanted), 0);
        if (got > 0)
            answer.append(block, got);
        else if (got == 0 ||
                 (errno != EINTR && (errno != EAGAIN || !waitFor(socket.get(), POLLIN, deadline))))
            return std::nullopt;
    }
    return answer;
}

bool ChannelListening(const QString& name, std::chrono::milliseconds limit) {
    return connectTo(name, QDeadlineTimer(limit)).valid();
}

} // namespace canterel::platform
