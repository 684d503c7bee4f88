#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

class QSocketNotifier;

namespace canterel::platform {

// The user id of this process.
qint64 CurrentUserId();

// The folder the channel sockets live in: the user's runtime folder when there is one that only
// the user may enter, else the user's own folder in the shared temporary folder, made 0700 and
// checked (a folder there that another user made, that others may enter, or a link is not used,
// so no one else can listen in the program's place). Empty, and `why` says why, when there is
// none.
QString LocalChannelFolder(QString* why = nullptr);

// The socket path of the local channel `name` in that folder; empty when there is no folder.
QString LocalChannelPath(const QString& name);

// One connection a LocalChannelServer accepted, read and written as the event loop runs.
class LocalChannelConnection : public QObject {
    Q_OBJECT
public:
    LocalChannelConnection(int descriptor, QObject* parent);
    ~LocalChannelConnection() override;
    LocalChannelConnection(const LocalChannelConnection&) = delete;
    LocalChannelConnection& operator=(const LocalChannelConnection&) = delete;

    // Everything received and not read yet.
    QByteArray readAll();
    // Sends `bytes`; what the socket cannot take at once goes when it can.
    void write(const QByteArray& bytes);
    // Closes the connection at once, unsent bytes dropped; `disconnected` follows.
    void abort();

signals:
    void readyRead();
    // The peer closed the connection, or it was aborted.
    void disconnected();

private:
    void receive();
    void send();
    void close();

    int descriptor_;
    QSocketNotifier* readable_;
    QSocketNotifier* writable_;
    QByteArray received_;
    QByteArray unsent_;
};

// One end of a local channel that other processes of the same machine connect to. The socket
// can be opened by its owner only; each connection also comes with the peer's user id, as the
// kernel tells it, for the receiver to check.
class LocalChannelServer : public QObject {
    Q_OBJECT
public:
    explicit LocalChannelServer(QObject* parent = nullptr);
    // Stops listening and removes the socket file.
    ~LocalChannelServer() override;
    LocalChannelServer(const LocalChannelServer&) = delete;
    LocalChannelServer& operator=(const LocalChannelServer&) = delete;

    // Starts listening at LocalChannelPath(name), replacing a socket file no one listens at.
    bool listen(const QString& name);

signals:
    // A peer connected. The connection is a child of the server and deletes itself once closed;
    // the receiver reads, answers and closes it. `peerUser` is -1 when the kernel does not tell
    // it.
    void connected(canterel::platform::LocalChannelConnection* connection, qint64 peerUser);

private:
    void accept();

    int descriptor_ = -1;
    QByteArray path_;
    QSocketNotifier* pending_ = nullptr;
};

// Connects to the channel `name`, writes `message` and waits for `answerSize` bytes of answer.
// Nothing when no one of this user listens there (the listener's user is asked of the kernel
// before anything is sent), or no answer came within `limit`.
std::optional<QByteArray> SendAndWait(const QString& name, const QByteArray& message,
                                      qsizetype answerSize, std::chrono::milliseconds limit);

// Whether a process of this user listens at the channel `name` (a connection is made and closed
// at once).
bool ChannelListening(const QString& name, std::chrono::milliseconds limit);

} // namespace canterel::platform
