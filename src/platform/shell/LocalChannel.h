#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace canterel::platform {

// The user id of this process.
qint64 CurrentUserId();

// The socket path of the local channel `name`: in the user's runtime folder when there is one,
// else in the temporary folder. The name should carry the user id, as the temporary folder is
// shared.
QString LocalChannelPath(const QString& name);

// One end of a local channel that other processes of the same machine connect to. The socket
// can be opened by its owner only; each connection also comes with the peer's user id, as the
// kernel tells it, for the receiver to check.
class LocalChannelServer : public QObject {
    Q_OBJECT
public:
    explicit LocalChannelServer(QObject* parent = nullptr);

    // Starts listening at LocalChannelPath(name), replacing a socket file no one listens at.
    bool listen(const QString& name);

signals:
    // A peer connected. The socket is a child of the server; the receiver reads, answers and
    // closes it. `peerUser` is -1 when the kernel does not tell it.
    void connected(QLocalSocket* socket, qint64 peerUser);

private:
    void accept();

    QLocalServer* server_;
};

// Connects to the channel `name`, writes `message` and waits for `answerSize` bytes of answer.
// Nothing when no one listens there, or no answer came within `limit`.
std::optional<QByteArray> SendAndWait(const QString& name, const QByteArray& message,
                                      qsizetype answerSize, std::chrono::milliseconds limit);

// Whether someone listens at the channel `name` (a connection is made and closed at once).
bool ChannelListening(const QString& name, std::chrono::milliseconds limit);

} // namespace canterel::platform
