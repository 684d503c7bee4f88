/*
 * Runs both ends of a local socket channel in one process: a LocalChannelServer listens under a
 * name, and the sending and probing calls reach it by that same name. The server's signals come
 * through the event loop of the test thread, so a blocking send goes to a second thread while the
 * test thread keeps processing events. A server's socket file goes when the server is destroyed,
 * so the scope of each server object matters.
 */
#include "platform/shell/LocalChannel.h"

#include "core/TemporaryFolderVariable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <atomic>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace canterel::platform {
namespace {

using namespace std::chrono_literals;

class LocalChannelTest : public ::testing::Test {
protected:
    // Sends from another thread while this one runs the events, as another process would.
    std::optional<QByteArray> send(const QByteArray& bytes, qsizetype answerSize,
                                   std::chrono::milliseconds limit) {
        // No lock guards the answer: the sender writes it before it sets done, and it is read only
        // after the join.
        std::optional<QByteArray> answer;
        std::atomic<bool> done = false;
        std::thread sender([&] {
            answer = SendAndWait(name_, bytes, answerSize, limit);
            done = true;
        });
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        sender.join();
        return answer;
    }

    QByteArray path() const { return QFile::encodeName(LocalChannelPath(name_)); }

    test::TemporaryFolderVariable runtime_{"XDG_RUNTIME_DIR"};
    const QString name_ = QStringLiteral("channel");
};

TEST_F(LocalChannelTest, TheSocketIsTheOwnersAloneAndGoesWithTheServer) {
    {
        LocalChannelServer server;
        ASSERT_TRUE(server.listen(name_));
        struct stat info {};
        ASSERT_EQ(::lstat(path().constData(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700);
        EXPECT_TRUE(ChannelListening(name_, 1s));
    }
    EXPECT_FALSE(QFile::exists(LocalChannelPath(name_)));
    EXPECT_FALSE(ChannelListening(name_, 100ms));
}

// A socket file whose process ended without removing it is taken over; a channel someone listens
// at is left to them.
TEST_F(LocalChannelTest, OnlyASocketNoOneListensAtIsReplaced) {
    // Closing a bound socket leaves its file in place, just as a process that ended without
    // removing it would.
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path().constData(), sizeof address.sun_path);
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(left);

    LocalChannelServer first;
    ASSERT_TRUE(first.listen(name_));
    LocalChannelServer second;
    EXPECT_FALSE(second.listen(name_));
    // The refused second server must leave the first one's socket file working.
    EXPECT_TRUE(ChannelListening(name_, 1s));
}

// The record may come in pieces; the answer goes back whole, and a peer that closes is gone.
TEST_F(LocalChannelTest, ConnectionsReadWriteAndEnd) {
    LocalChannelServer server;
    ASSERT_TRUE(server.listen(name_));
    QByteArray received;
    int ended = 0;
    QObject::connect(&server, &LocalChannelServer::connected, &server,
                     [&](LocalChannelConnection* connection, qint64 user) {
                         EXPECT_EQ(user, CurrentUserId());
                         // readyRead can come many times for one record, so the pieces are added
                         // up and the answer waits until exactly 100000 bytes are in.
                         QObject::connect(connection, &LocalChannelConnection::readyRead,
                                          connection, [&, connection] {
                                              received += connection->readAll();
                                              if (received.size() == 100000)
                                                  connection->write("done");
                                          });
                         QObject::connect(connection, &LocalChannelConnection::disconnected,
                                          &server, [&] { ++ended; });
                     });
    EXPECT_EQ(send(QByteArray(100000, 'x'), 4, 5s), QByteArray("done"));
    EXPECT_EQ(received, QByteArray(100000, 'x'));
    // The sender can return with its answer before the server has seen it close, so events run on
    // until the end is counted.
    const QDeadlineTimer deadline(5s);
    while (ended == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ended, 1);

    // No answer within the limit.
    received.clear();
    // Five bytes do not reach the 100000 that bring an answer, so the 300 ms run out, though the
    // text itself arrives.
    EXPECT_EQ(send("short", 4, 300ms), std::nullopt);
    EXPECT_EQ(received, "short");
}

} // namespace
} // namespace canterel::platform
