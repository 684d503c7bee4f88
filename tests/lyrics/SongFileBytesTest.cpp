#include "lyrics/SongFileBytes.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

TEST(LastIndexOf, FindsTheLastOccurrenceAcrossLongRuns) {
    const QByteArray far = "#Canterel" + QByteArray(200 * 1024, '\0');
    const QByteArray hashes = QByteArray(100 * 1024, '#');
    const struct {
        const char* name;
        QByteArray bytes;
        qsizetype at;
    } cases[] = {
        {"at the start", "#Canterel and more", 0},
        {"at the end", "audio#Canterel", 5},
        {"the last of two", "#Canterel #Canterel x", 10},
        {"far before the end", far, 0},
        {"after a run of its first byte", hashes + "#Canterel", hashes.size()},
        {"inside a run of its first byte", "x#Canterel" + hashes, 1},
        {"missing", QByteArray(70 * 1024, 'a'), -1},
        {"cut off at the end", "audio#Canter", -1},
        {"shorter than the needle", "#C", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LastIndexOf(c.bytes, "#Canterel"), c.at) << c.name;
    EXPECT_EQ(LastIndexOf("abc", ""), -1);
}

} // namespace
} // namespace canterel
