#pragma once

#include <QString>

namespace canterel::test {

// Why a test that needs the shared test media was skipped; the test command counts these.
inline constexpr char MediaMissing[] = "shared test media missing";

// Path of a file under the shared test media, e.g. testData("mp3/xing.mp3"). Empty when the
// media folder is absent: callers then skip, except under CI, where absence fails the test.
QString testData(const QString& relative);

} // namespace canterel::test

// Skips the current test when the media is absent outside CI; fails it under CI=true.
#define CANTEREL_REQUIRE_TESTDATA(path)                                                           \
    do {                                                                                          \
        if ((path).isEmpty()) {                                                                   \
            if (qEnvironmentVariableIsSet("CI"))                                                  \
                FAIL() << canterel::test::MediaMissing;                                           \
            GTEST_SKIP() << canterel::test::MediaMissing;                                         \
        }                                                                                         \
    } while (0)
