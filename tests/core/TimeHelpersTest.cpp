/*
 * Checks the text made from times in seconds and the names found for genre numbers. Tables of
 * inputs and expected strings run through FormatTime and FormatTimeMs, and a mismatch prints the
 * input that caused it.
 */
#include "core/TimeHelpers.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

struct TimeCase {
    double seconds;
    const char* text;
};

TEST(FormatTime, WritesMinutesAndSeconds) {
    // Fractions are cut, so 59.999 stays at 00:59. Minutes do not carry into hours (7500 s is
    // 125:00), and -0.3 loses its sign because no whole second is left.
    const TimeCase cases[] = {{0, "00:00"},     {75.9, "01:15"}, {59.999, "00:59"},
                              {60, "01:00"},    {600, "10:00"},  {3600, "60:00"},
                              {7500, "125:00"}, {-0.3, "00:00"}, {-75.5, "- 01:15"},
                              {1e12, "00:00"},  {1.0e7, "00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatTime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(FormatTimeMs, WritesMilliseconds) {
    // Here the value is rounded to the nearest millisecond and carries: 59.9996 s becomes 60000
    // ms, so 01:00,000.
    const TimeCase cases[] = {{75.25, "01:15,250"},   {3.007, "00:03,007"},
                              {59.9996, "01:00,000"}, {600.5, "10:00,500"},
                              {0, "00:00,000"},       {-1.5, "- 00:01,500"},
                              {-0.0004, "00:00,000"}, {7500.001, "125:00,001"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatTimeMs(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(FormatTimeMs, SecondsOnlyKeepsTheLastTwoDigits) {
    // The seconds are not reduced modulo 60: 125.5 shows the 25 of 125, not 05.
    const TimeCase cases[] = {{3.5, "03,500"},  {42.125, "42,125"},  {125.5, "25,500"},
                              {-0.0, "00,000"}, {-2.25, "- 02,250"}, {-0.0001, "00,000"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatTimeMs(c.seconds, true), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(FormatTimeMs, TooLargeGivesWhatWasBuilt) {
    EXPECT_EQ(FormatTimeMs(1e12), QString());
    // The sign is already written when the size stops the rest.
    EXPECT_EQ(FormatTimeMs(-1e12), QStringLiteral("- "));
}

TEST(GenreName, KnowsTheExtendedList) {
    EXPECT_EQ(GenreName(0), QStringLiteral("Blues"));
    EXPECT_EQ(GenreName(1), QStringLiteral("Classic"));
    EXPECT_EQ(GenreName(67), QStringLiteral("Psychadelic"));
    EXPECT_EQ(GenreName(79), QStringLiteral("Hard Rock"));
    EXPECT_EQ(GenreName(80), QStringLiteral("Folk"));
    EXPECT_EQ(GenreName(85), QStringLiteral("Bebob"));
    EXPECT_EQ(GenreName(123), QStringLiteral("A capella"));
    EXPECT_EQ(GenreName(125), QStringLiteral("Dance Hall"));
    // 126 is the first number past the last name checked above.
    for (int n : {126, -1, 255})
        EXPECT_EQ(GenreName(n), QString()) << n;
}

} // namespace
} // namespace canterel
