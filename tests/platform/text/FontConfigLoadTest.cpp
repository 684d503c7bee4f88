#include "platform/text/FontConfigLoad.h"

#include <gtest/gtest.h>
#include <thread>

namespace canterel::platform {
namespace {

using namespace std::chrono_literals;

// The load is begun once per process: one test follows it from its start. The step given runs
// on the load's thread and is done when the first wait returns; one given after it never runs.
TEST(FontConfigLoad, TheStepAfterTheLoadIsDoneWhenTheWaitReturns) {
    BeginFontConfigLoad();
    BeginFontConfigLoad();
    std::thread::id ranOn;
    AfterFontConfigLoad([&ranOn] {
        std::this_thread::sleep_for(20ms);
        ranOn = std::this_thread::get_id();
    });
    WaitFontConfigLoad();
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());

    bool late = false;
    AfterFontConfigLoad([&late] { late = true; });
    WaitFontConfigLoad();
    EXPECT_FALSE(late);
}

} // namespace
} // namespace canterel::platform
