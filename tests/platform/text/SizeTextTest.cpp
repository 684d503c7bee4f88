#include "platform/text/SizeText.h"

#include <gtest/gtest.h>

using namespace canterel::platform;

// A size the limit's one decimal cannot tell from the limit is written with its bytes too, and so
// is the limit; any other reads as before.
TEST(SizeTexts, ASizeNeverReadsAsTheLimit) {
    constexpr qint64 Limit = qint64(64) << 20;
    const struct {
        qint64 size;
        const char* sizeText;
        const char* limitText;
        bool readsAsLimit;
    } cases[] = {
        {Limit + 1, "64.0 MiB (67108865 bytes)", "64.0 MiB (67108864 bytes)", true},
        {Limit + 52428, "64.0 MiB (67161292 bytes)", "64.0 MiB (67108864 bytes)", true},
        {Limit + 52429, "64.1 MiB", "64.0 MiB", false},
        {qint64(70) << 20, "70.0 MiB", "64.0 MiB", false},
        {qint64(2) << 30, "2048.0 MiB", "64.0 MiB", false},
    };
    for (const auto& c : cases) {
        const SizeOverLimit texts = SizeTexts(c.size, Limit);
        EXPECT_EQ(texts.size, QString::fromLatin1(c.sizeText)) << c.size;
        EXPECT_EQ(texts.limit, QString::fromLatin1(c.limitText)) << c.size;
        EXPECT_EQ(ReadsAsLimit(c.size, Limit), c.readsAsLimit) << c.size;
    }
}
