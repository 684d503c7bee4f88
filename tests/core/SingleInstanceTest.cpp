#include "core/SingleInstance.h"

#include "TemporaryFolderVariable.h"
#include "core/Registry.h"
#include "platform/shell/LocalChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QtEndian>
#include <gtest/gtest.h>
#include <thread>

namespace canterel {
namespace {

using namespace std::chrono_literals;

QByteArray record(quint32 kind, quint32 length, const QByteArray& text) {
    QByteArray bytes(8, '\0');
    qToLittleEndian<quint32>(kind, bytes.data());
    qToLittleEndian<quint32>(length, bytes.data() + 4);
    return bytes + text;
}

TEST(HandOverRecord, CarriesKindLengthPathAndNul) {
    const QByteArray bytes = HandOverData(QStringLiteral("/songs/a b.mp3"));
    EXPECT_EQ(bytes, record(3, 15, QByteArray("/songs/a b.mp3", 15)));
    EXPECT_EQ(ReadHandOver(bytes), QStringLiteral("/songs/a b.mp3"));
    EXPECT_EQ(ReadHandOver(HandOverData(QStringLiteral("/muzyka/żółw.mp3"))),
              QStringLiteral("/muzyka/żółw.mp3"));
}

TEST(HandOverRecord, RefusesWhatIsNotAPathOfKindThree) {
    const QByteArray path("/s.mp3", 7); // with its NUL
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"other kind", record(2, 7, path)},
        {"length short", record(3, 6, path)},
        {"length long", record(3, 8, path)},
        {"no NUL", record(3, 6, QByteArray("/s.mp3"))},
        {"NUL inside", record(3, 7, QByteArray("/s\0.mp3", 7))},
        {"empty path", record(3, 1, QByteArray(1, '\0'))},
        {"no length", record(3, 0, QByteArray())},
        {"header cut", record(3, 7, path).left(6)},
        {"beyond the buffer", record(3, ReceiveBufferSize + 1, QByteArray(4096, 'a') + '\0')},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ReadHandOver(c.bytes)) << c.what;
}

TEST(HandOverRecord, OnlyEmptyAndPlaceholderNameNoFile) {
    EXPECT_FALSE(NamesFile(QString()));
    EXPECT_FALSE(NamesFile(QStringLiteral("%1")));
    EXPECT_TRUE(NamesFile(QStringLiteral("%1.mp3")));
    EXPECT_TRUE(NamesFile(QStringLiteral("song.mp3")));
}

class SingleInstanceTest : public ::testing::Test {
protected:
    // Becomes the running instance, receiving into `received_`.
    void run() {
        ASSERT_TRUE(CheckPrevInstance(&owner_, QString(),
                                      [this](const QString& path) { received_ << path; }));
    }

    // Sends from another thread while this one serves, as a second process would.
    std::optional<QByteArray> send(const QByteArray& bytes) {
        std::optional<QByteArray> answer;
        bool done = false;
        const QString name = InstanceChannelName(QCoreApplication::applicationPid());
        std::thread sender([&] {
            answer = platform::SendAndWait(name, bytes, 4, 2s);
            done = true;
        });
        const QDeadlineTimer deadline(5s);
        while (!done && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        sender.join();
        QCoreApplication::processEvents();
        return answer;
    }

    test::TemporaryFolderVariable config_{"CANTEREL_CONFIG_DIR"};
    test::TemporaryFolderVariable runtime_{"XDG_RUNTIME_DIR"};
    QObject owner_;
    QStringList received_;
};

TEST_F(SingleInstanceTest, RunningInstanceRecordsItselfAndTakesPaths) {
    run();
    EXPECT_EQ(RecordedInstance(), QCoreApplication::applicationPid());
    EXPECT_EQ(GetRegString(QStringLiteral("software\\Orvane\\Canterel\\ActiveWindow"),
                           QStringLiteral("Handle")),
              QString::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(send(HandOverData(QStringLiteral("/songs/long name.mp3"))), QByteArray(4, '\0'));
    EXPECT_EQ(send(HandOverData(QStringLiteral("/s.ogg"))), QByteArray(4, '\0'));
    EXPECT_EQ(received_, QStringList({"/songs/long name.mp3", "/s.ogg"}));
}

TEST_F(SingleInstanceTest, RecordsOfAnotherFormGetNoAnswerAndAreNotTaken) {
    run();
    EXPECT_FALSE(send(record(2, 7, QByteArray("/s.mp3", 7))));
    EXPECT_FALSE(send(record(3, 9, QByteArray("/s.mp3", 7))));
    EXPECT_FALSE(send(record(3, 5, QByteArray("/s.mp3", 7))));
    EXPECT_TRUE(received_.isEmpty());
}

TEST_F(SingleInstanceTest, ConnectionsOfOtherUsersAreDropped) {
    run();
    auto* channel = owner_.findChild<platform::LocalChannelServer*>();
    ASSERT_NE(channel, nullptr);
    // A second channel hands over its server-side socket as if it came from another user.
    platform::LocalChannelServer relay;
    ASSERT_TRUE(relay.listen(QStringLiteral("relay-%1").arg(platform::CurrentUserId())));
    QObject::connect(&relay, &platform::LocalChannelServer::connected, channel,
                     [channel](QLocalSocket* socket, qint64 user) {
                         emit channel->connected(socket, user + 1);
                     });
    bool done = false;
    std::optional<QByteArray> answer;
    std::thread sender([&] {
        answer = platform::SendAndWait(QStringLiteral("relay-%1").arg(platform::CurrentUserId()),
                                       HandOverData(QStringLiteral("/s.mp3")), 4, 1s);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    sender.join();
    EXPECT_FALSE(answer);
    EXPECT_TRUE(received_.isEmpty());
}

TEST_F(SingleInstanceTest, AStaleRecordMakesThisInstanceTheRunningOne) {
    RecordInstance(999999999);
    EXPECT_TRUE(CheckPrevInstance(&owner_, QStringLiteral("/s.mp3"), [](const QString&) {}));
    EXPECT_EQ(RecordedInstance(), QCoreApplication::applicationPid());
}

TEST_F(SingleInstanceTest, ARecordThatIsNotANumberNamesNoInstance) {
    SetRegValue(ActiveWindowKey, ActiveWindowValue, QStringLiteral("window"));
    EXPECT_EQ(RecordedInstance(), 0);
}

} // namespace
} // namespace canterel
