// The program started while another instance runs: these tests start the real program as the
// second instance, with this test process or another program process as the running one.
#include "ProgramEnvironment.h"
#include "core/Registry.h"
#include "core/SingleInstance.h"
#include "platform/registry/RegistryStore.h"
#include "platform/shell/LocalChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace canterel {
namespace {

using namespace std::chrono_literals;

// How long a started instance may take at most. A sanitizer build on a busy machine needs many
// seconds to start; the wait ends as soon as the program does.
constexpr auto StartLimit = 60s;

class SecondStartTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
    }

    // This process becomes the running instance and collects what is handed over.
    void runHere() {
        ASSERT_TRUE(CheckPrevInstance(&owner_, QString(),
                                      [this](const QString& path) { received_ << path; }));
    }

    std::optional<int> start(const QStringList& arguments, std::chrono::milliseconds limit,
                             const QString& folder = QString()) {
        return test::RunProgram(program_, arguments, limit, temporary_.path(), folder);
    }

    QByteArray userHive() const {
        QFile file(platform::HiveFilePath(Hive::CurrentUser));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    test::ProgramEnvironment environment_;
    QTemporaryDir songs_, temporary_;
    QObject owner_;
    QStringList received_;
    QProcess program_;
};

TEST_F(SecondStartTest, HandsItsFileOverAsAFullPathAndEnds) {
    runHere();
    EXPECT_EQ(start({QStringLiteral("my song.mp3")}, StartLimit, songs_.path()), 0);
    EXPECT_EQ(received_, QStringList{songs_.filePath(QStringLiteral("my song.mp3"))});
    EXPECT_EQ(RecordedInstance(), QCoreApplication::applicationPid());
}

TEST_F(SecondStartTest, WithoutAPathEndsAtOnceAndRecordsNothing) {
    runHere();
    const QByteArray before = userHive();
    for (const QStringList& arguments : {QStringList(), QStringList{QStringLiteral("%1")}}) {
        EXPECT_EQ(start(arguments, StartLimit), 0) << arguments.join(' ').toStdString();
        EXPECT_EQ(userHive(), before) << arguments.join(' ').toStdString();
    }
    EXPECT_TRUE(received_.isEmpty());
    // The record still names this instance: a third start with a path reaches it.
    EXPECT_EQ(start({songs_.filePath(QStringLiteral("c.mp3"))}, StartLimit), 0);
    EXPECT_EQ(received_, QStringList{songs_.filePath(QStringLiteral("c.mp3"))});
}

TEST_F(SecondStartTest, AStaleRecordMakesTheNewStartTheRunningOne) {
    // An instance that is gone: nothing listens at its channel, only its socket file is left.
    constexpr qint64 gone = 999999999;
    RecordInstance(gone);
    QFile leftover(platform::LocalChannelPath(InstanceChannelName(gone)));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    EXPECT_EQ(start({songs_.filePath(QStringLiteral("a.mp3"))}, 1s), std::nullopt);
    const QDeadlineTimer deadline(StartLimit);
    while (RecordedInstance() != program_.processId() && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_EQ(RecordedInstance(), program_.processId());
    // It runs and takes files handed over to it.
    QDeadlineTimer answered(StartLimit);
    std::optional<QByteArray> answer;
    while (!answer && !answered.hasExpired())
        answer =
            platform::SendAndWait(InstanceChannelName(program_.processId()),
                                  HandOverData(songs_.filePath(QStringLiteral("b.mp3"))), 4, 1s);
    EXPECT_EQ(answer, QByteArray(4, '\0'));
    EXPECT_EQ(program_.state(), QProcess::Running);
}

} // namespace
} // namespace canterel
