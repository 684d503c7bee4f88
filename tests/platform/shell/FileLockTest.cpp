#include "platform/shell/FileLock.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace canterel::platform {
namespace {

using namespace std::chrono_literals;

// Starts take turns: while one holds the lock another waits for it, up to its limit; when the
// holder goes the lock is free again. The file stays, empty: nothing is written or synced.
TEST(FileLock, OneHolderAtATimeAndTheFileStaysEmpty) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("instance.lock"));
    {
        const FileLock first(path, 0ms);
        ASSERT_TRUE(first.Held());
        EXPECT_FALSE(FileLock(path, 20ms).Held());
    }
    EXPECT_TRUE(FileLock(path, 0ms).Held());
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(QFileInfo(path).size(), 0);

    // One that waits takes the lock as soon as the holder lets it go.
    auto holder = std::make_unique<FileLock>(path, 0ms);
    std::thread release([&holder] {
        std::this_thread::sleep_for(30ms);
        holder.reset();
    });
    const FileLock waiting(path, 5s);
    release.join();
    EXPECT_TRUE(waiting.Held());

    EXPECT_FALSE(FileLock(dir.filePath(QStringLiteral("no folder/instance.lock")), 0ms).Held());
}

} // namespace
} // namespace canterel::platform
