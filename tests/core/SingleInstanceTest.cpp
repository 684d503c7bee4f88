/*
 * Checks how a second start of the program hands its file path to the one already running.
 * HandOverData packs the path into a record, a local channel named after the running process
 * carries it, and ReadHandOver unpacks it; CheckPrevInstance records this process as the running
 * one and gives the paths it receives to a callback. The tests play both sides in one process: a
 * thread sends and waits while the main thread runs the event loop that answers. HandOverQueue,
 * which takes paths one at a time, and the choice of the socket folder are tested apart from that.
 */
#include "core/SingleInstance.h"

#include "TemporaryFolderVariable.h"
#include "core/Registry.h"
#include "platform/shell/LocalChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <functional>
#include <thread>
#include <unistd.h>

namespace canterel {
namespace {

using namespace std::chrono_literals;

// The length is given separately from the text so that a test can make the two disagree. Both
// numbers are little-endian: kind 3 and length 15 give 03 00 00 00 0f 00 00 00 ahead of the text.
QByteArray record(quint32 kind, quint32 length, const QByteArray& text) {
    QByteArray bytes(8, '\0');
    qToLittleEndian<quint32>(kind, bytes.data());
    qToLittleEndian<quint32>(length, bytes.data() + 4);
    return bytes + text;
}

TEST(HandOverRecord, CarriesKindLengthPathAndNul) {
    const QByteArray bytes = HandOverData(QStringLiteral("/songs/a b.mp3"));
    // The length counts the 14 characters and the closing NUL.
    EXPECT_EQ(bytes, record(3, 15, QByteArray("/songs/a b.mp3", 15)));
    EXPECT_EQ(ReadHandOver(bytes), QStringLiteral("/songs/a b.mp3"));
    EXPECT_EQ(ReadHandOver(HandOverData(QStringLiteral("/muzyka/żółw.mp3"))),
              QStringLiteral("/muzyka/żółw.mp3"));
}

TEST(HandOverRecord, RefusesWhatIsNotAPathOfKindThree) {
    const QByteArray path("/s.mp3", 7); // with its NUL
    // The good record for this path has length 7. Lengths 6 and 8 disagree with the bytes that
    // follow; 6 without the NUL agrees with them and is refused all the same. The cut header keeps
    // 6 of its 8 bytes.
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
        // SendAndWait blocks its thread until an answer comes or the time is up. On the main
        // thread it would hold up the event loop that has to serve the connection.
        std::thread sender([&] {
            answer = platform::SendAndWait(name, bytes, 4, 2s);
            done = true;
        });
        // Longer than the sender's own 2 seconds, so a record that gets no answer ends by the
        // sender's timeout first.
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
    // Four zero bytes are the answer to a path that was taken.
    EXPECT_EQ(send(HandOverData(QStringLiteral("/songs/long name.mp3"))), QByteArray(4, '\0'));
    EXPECT_EQ(send(HandOverData(QStringLiteral("/s.ogg"))), QByteArray(4, '\0'));
    EXPECT_EQ(received_, QStringList({"/songs/long name.mp3", "/s.ogg"}));
}

TEST_F(SingleInstanceTest, RecordsOfAnotherFormGetNoAnswerAndAreNotTaken) {
    run();
    EXPECT_FALSE(send(record(2, 7, QByteArray("/s.mp3", 7))));
    // Announces 9 bytes but sends 7; the next one announces 5 and sends 7.
    EXPECT_FALSE(send(record(3, 9, QByteArray("/s.mp3", 7))));
    EXPECT_FALSE(send(record(3, 5, QByteArray("/s.mp3", 7))));
    EXPECT_TRUE(received_.isEmpty());
}

TEST_F(SingleInstanceTest, ConnectionsOfOtherUsersAreDropped) {
    run();
    // CheckPrevInstance makes the channel a child of the owner it is given, which is how the test
    // gets hold of it.
    auto* channel = owner_.findChild<platform::LocalChannelServer*>();
    ASSERT_NE(channel, nullptr);
    // A second channel hands over its server-side socket as if it came from another user.
    platform::LocalChannelServer relay;
    ASSERT_TRUE(relay.listen(QStringLiteral("relay-%1").arg(platform::CurrentUserId())));
    // A test cannot easily connect as another user, so the relay takes a real connection and emits
    // the channel's own signal with a user number that is one off. The channel then handles it as
    // it would a connection of its own.
    QObject::connect(&relay, &platform::LocalChannelServer::connected, channel,
                     [channel](platform::LocalChannelConnection* socket, qint64 user) {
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
    // Far above the process numbers Linux gives out, so no running process can have it.
    RecordInstance(999999999);
    // True means that this process goes on as the running instance, although a path was given that
    // could have been handed over.
    EXPECT_TRUE(CheckPrevInstance(&owner_, QStringLiteral("/s.mp3"), [](const QString&) {}));
    EXPECT_EQ(RecordedInstance(), QCoreApplication::applicationPid());
}

TEST_F(SingleInstanceTest, ARecordThatIsNotANumberNamesNoInstance) {
    SetRegValue(ActiveWindowKey, ActiveWindowValue, QStringLiteral("window"));
    EXPECT_EQ(RecordedInstance(), 0);
}

} // namespace
} // namespace canterel

namespace canterel {
namespace {

using namespace std::chrono_literals;

// An open that shows a message runs events meanwhile; the hand-overs that come then wait for it
// to end and are taken one at a time, the newest few of them.
TEST(HandOverQueueTest, TakesOneAtATimeAfterTheOpenEndsAndKeepsTheNewest) {
    QObject owner;
    // Declared before the queue is made because the callback adds to the very queue that calls it.
    HandOverQueue* queue = nullptr;
    int depth = 0;
    int deepest = 0;
    QStringList taken;
    queue = new HandOverQueue(
        [&](const QString& path) {
            deepest = std::max(deepest, ++depth);
            taken << path;
            if (path == QStringLiteral("first")) {
                // Adds paths and runs events while "first" is still being opened. A queue that
                // took a path during that time would enter the callback again and raise depth to
                // 2.
                for (int i = 0; i < 3000; ++i) {
                    queue->Add(QString::number(i));
                    QCoreApplication::processEvents();
                }
            }
            --depth;
        },
        &owner);
    queue->Add(QStringLiteral("first"));
    // Runs until "first" has been taken and nothing waits; the limit of 100 turns makes a queue
    // that does not empty fail the test, not hang it.
    for (int turn = 0; turn < 100 && (taken.isEmpty() || queue->Waiting() > 0); ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(deepest, 1);
    QStringList expected{QStringLiteral("first")};
    // Of the 3000 paths added, the newest MostWaiting remain, in the order they came. With a limit
    // of 100, for example, they would be 2900 to 2999.
    for (int i = 3000 - HandOverQueue::MostWaiting; i < 3000; ++i) expected << QString::number(i);
    EXPECT_EQ(taken, expected);
}

// Without a runtime folder the sockets go to the user's own folder in the temporary folder; one
// there that others may enter, that is a link or not a folder, or that another user made, is
// not used, and the runtime folder itself must be the user's alone.
TEST(HandOverFolder, OnlyAFolderOfThisUserAloneIsUsed) {
    test::TemporaryFolderVariable temporary{"TMPDIR"};
    test::TemporaryFolderVariable runtime{"XDG_RUNTIME_DIR"};
    const QString runtimeFolder = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    // Asked before the permissions change: while the runtime folder is the user's alone, it is the
    // one used.
    EXPECT_EQ(platform::LocalChannelFolder(), runtimeFolder);
    QFile::setPermissions(runtimeFolder, QFile::permissions(runtimeFolder) | QFile::ReadOther | QFile::ExeOther);
    const QString own = temporary.filePath(QStringLiteral("canterel-run-%1").arg(platform::CurrentUserId()));
    EXPECT_EQ(platform::LocalChannelFolder(), own) << "a runtime folder others may enter is not used";
    // The mask leaves out 0x0700, Qt's rights of the current user, which repeat the owner's here.
    // What remains must be the owner's three rights and none for group or others.
    EXPECT_EQ(QFile::permissions(own) & 0x70ff, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(platform::LocalChannelPath(QStringLiteral("x")), own + QStringLiteral("/x"));

    // With no runtime folder named, the choice rests on the folder in the temporary folder, which
    // the rows below spoil in turn.
    qputenv("XDG_RUNTIME_DIR", "");
    const QString other = temporary.filePath(QStringLiteral("other"));
    QDir().mkdir(other);
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const auto folder = [&](QFile::Permissions permissions) {
        QDir().mkdir(own);
        QFile::setPermissions(own, permissions);
    };
    const struct {
        const char* what;
        std::function<bool()> make; // false when this user cannot make the case
        const char* why;
    } cases[] = {
        {"others may enter", [&] { return folder(ownerOnly | QFile::ExeOther), true; },
         "other users may enter it"},
        {"a link", [&] { return QFile::link(other, own); }, "it is not a folder"},
        {"a file", [&] { return QFile(own).open(QIODevice::WriteOnly); }, "it is not a folder"},
        {"another user's",
         [&] {
             // Giving a folder to another user takes privileges. Without them chown fails, make()
             // returns false and the row is skipped.
             folder(ownerOnly);
             return ::chown(QFile::encodeName(own).constData(), 65534, 65534) == 0;
         },
         "it belongs to another user"},
    };
    for (const auto& c : cases) {
        // Clears what the row before left. remove() takes away a file or a link but fails on a
        // folder, which the next line deletes; in the other order, deleting through the link would
        // empty the folder it points to.
        QFile::remove(own);
        QDir(own).removeRecursively();
        if (!c.make()) continue;
        QString why;
        EXPECT_EQ(platform::LocalChannelFolder(&why), QString()) << c.what;
        EXPECT_EQ(why, own + QStringLiteral(": ") + c.why) << c.what;
        // A refused folder gives no path either, so nothing can listen or be reached there.
        EXPECT_EQ(platform::LocalChannelPath(QStringLiteral("x")), QString()) << c.what;
        EXPECT_FALSE(platform::ChannelListening(QStringLiteral("x"), 100ms)) << c.what;
    }
    QFile::remove(own);
    QDir(own).removeRecursively();
}

} // namespace
} // namespace canterel
