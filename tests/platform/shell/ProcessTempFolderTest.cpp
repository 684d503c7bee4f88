/*
 * Lays out leftover folders in a temporary folder of its own, calls ProcessTempFolder for the
 * first time and checks which of them are gone. What decides is the folder's name and a flock on
 * the .owner file inside it. TMPDIR, the folders and the held lock must all be in place before
 * that first call.
 */
#include "platform/shell/ProcessTempFolder.h"
#include "support/PrivateSoundCards.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace canterel::platform {
namespace {

// The folder is made once per process, so one test sees the first use: the folders of earlier
// processes that no longer hold their lock go, the others stay.
TEST(ProcessTempFolder, FirstUseRemovesFoldersOfEndedProcessesOnly) {
    QTemporaryDir temporary;
    const QByteArray inTemporary = QFile::encodeName(temporary.path());
    std::optional<canterel::test::ScopedEnv> tmpdir;
    tmpdir.emplace("TMPDIR", &inTemporary);
    const auto make = [&](const char* name, bool withLock) {
        const QString folder = temporary.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        QFile(folder + "/ctq.mp3").open(QIODevice::WriteOnly);
        if (withLock) QFile(folder + "/.owner").open(QIODevice::WriteOnly);
        return folder;
    };
    const QString ended = make("canterel-tmp-ended1", true);
    const QString running = make("canterel-tmp-running", true);
    // Without an .owner file the folder may belong to a process still making it, so it stays.
    const QString beingMade = make("canterel-tmp-new123", false);
    const QString other = make("canterel-other", true);
    // A flock belongs to the open file, not to the process, so this lock blocks another open here
    // just as one held elsewhere would.
    const int held = ::open(QFile::encodeName(running + "/.owner").constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const QString own = ProcessTempFolder();
    tmpdir.reset();
    ::close(held);

    EXPECT_TRUE(own.startsWith(temporary.filePath("canterel-tmp-"))) << own.toStdString();
    // Qt repeats the current user's rights in the 0x0700 bits; the mask leaves those out.
    EXPECT_EQ(QFile::permissions(own) & 0x70ff, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QFileInfo::exists(own + "/.owner"));
    EXPECT_FALSE(QFileInfo::exists(ended));
    for (const QString& kept : {running, beingMade, other})
        EXPECT_TRUE(QFileInfo::exists(kept + "/ctq.mp3")) << kept.toStdString();
    EXPECT_EQ(ProcessTempFolder(), own);
    // Another process finds this one's folder held.
    const int again = ::open(QFile::encodeName(own + "/.owner").constData(), O_RDONLY | O_CLOEXEC);
    // LOCK_NB makes the refusal return at once; plain LOCK_EX would wait for a lock this process
    // itself holds.
    EXPECT_NE(::flock(again, LOCK_EX | LOCK_NB), 0);
    ::close(again);
}

} // namespace
} // namespace canterel::platform
