/*
 * Checks that the editor's time texts become seconds, and that what FormatTimeMs writes can be
 * read back.
 */
#include "core/TimeHelpers.h"
#include "lyrics/EditorTime.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

TEST(ParseEditorTime, ReadsTheListsTimeTexts) {
    const struct {
        const char* text;
        double seconds;
    } cases[] = {
        {"01:23,450", 83.45}, {"01:23.450", 83.45}, {"01:23,5", 83.5},   {"00:00,000", 0},
        {"0", 0},             {"- 00:00,150", -0.15}, {"100:00,000", 6000}, {"1:23,450", 83.45},
        {"12.5", 12.5},       {"", 0},              {"garbage", 0},       {"00:05,05", 5.05},
    };
    // Digits after the mark are a decimal fraction, not a count of milliseconds: "01:23,5" is 83.5
    // and "00:05,05" is 5.05.
    for (const auto& c : cases) EXPECT_NEAR(ParseEditorTime(QString::fromLatin1(c.text)), c.seconds, 1e-9) << c.text;
}

// Every time the list writes reads back to the millisecond, negative and long ones included.
TEST(ParseEditorTime, ReadsBackWhatTheListWrites) {
    // Half a millisecond is allowed, the rounding of a three-digit fraction.
    for (const double t : {-0.15, -61.25, 0.001, 65.25, 599.999, 5999.99, 6000.0, 7321.5})
        EXPECT_NEAR(ParseEditorTime(FormatTimeMs(t)), t, 5e-4) << FormatTimeMs(t).toStdString();
}

} // namespace
} // namespace canterel
