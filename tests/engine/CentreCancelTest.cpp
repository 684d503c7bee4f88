/*
 * Feeds hand-made float blocks of left and right samples straight to CutVocal and checks what it
 * leaves in them, since the block is changed in place. VocalCut is a global switch, so each test
 * sets it before the call. The last test calls from a second thread and then runs the event loop
 * to see how a failure reaches the user.
 */
#include "engine/CentreCancel.h"

#include "ui/RecordingDialogs.h"

#include <QCoreApplication>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>
#include <thread>
#include <vector>

using canterel::CutVocal;
using canterel::VocalCut;

namespace {

// The length goes over in bytes, not floats: one pair is 8.
void Cut(std::vector<float>& block) {
    CutVocal(1, 2, block.data(), static_cast<quint32>(block.size() * sizeof(float)), nullptr);
}

class CentreCancel : public testing::Test {
protected:
    // The switch outlives a test, so one left on would alter blocks in whatever runs next.
    void TearDown() override { VocalCut = false; }
};

} // namespace

TEST_F(CentreCancel, PairsBecomeHalfTheirDifference) {
    VocalCut = true;
    struct Pair {
        float left, right, expected;
    };
    // Both sides receive (right - left) / 2: for 1 and 0 that is -0.5, and for equal sides 0.
    const Pair pairs[] = {{0.2f, -0.2f, -0.2f}, {0.5f, 0.5f, 0}, {-1, 1, 1}, {1, 0, -0.5f}};
    for (const auto& p : pairs) {
        std::vector<float> block{p.left, p.right};
        Cut(block);
        EXPECT_FLOAT_EQ(block[0], p.expected);
        EXPECT_FLOAT_EQ(block[1], p.expected);
    }
}

TEST_F(CentreCancel, RemovesWhatIsEqualOnBothSidesAndKeepsOneSidedSound) {
    VocalCut = true;
    std::vector<float> centre;
    std::vector<float> leftOnly;
    for (int i = 0; i < 4410; ++i) {
        const auto v = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * i / 44100));
        centre.insert(centre.end(), {v, v});
        leftOnly.insert(leftOnly.end(), {v, 0});
    }
    const std::vector<float> original = leftOnly;
    Cut(centre);
    Cut(leftOnly);
    // Exact comparison holds here because a finite float minus itself is exactly zero.
    for (float v : centre)
        ASSERT_EQ(v, 0.0f);
    for (size_t i = 0; i < original.size(); i += 2) {
        ASSERT_FLOAT_EQ(leftOnly[i], -original[i] / 2);
        ASSERT_FLOAT_EQ(leftOnly[i + 1], -original[i] / 2);
    }
}

TEST_F(CentreCancel, SwitchedOffLeavesTheBlockIdentical) {
    VocalCut = false;
    std::vector<float> block{0.1f, -0.7f, 0.3f, 0.3f, -1, 1};
    const auto original = block;
    Cut(block);
    EXPECT_EQ(0, std::memcmp(block.data(), original.data(), block.size() * sizeof(float)));
}

TEST_F(CentreCancel, OnlyWholePairsOfTheLengthAreTouched) {
    VocalCut = true;
    std::vector<float> block{0.2f, -0.2f, 0.4f, 0.9f, 0.7f};
    // Three floats of length: one whole pair.
    CutVocal(0, 0, block.data(), 3 * sizeof(float), nullptr);
    EXPECT_FLOAT_EQ(block[0], -0.2f);
    // The third float lies within the 12 bytes but has no partner there; treated as a pair, 0.4
    // and 0.9 would both become 0.25.
    EXPECT_FLOAT_EQ(block[2], 0.4f);
    EXPECT_FLOAT_EQ(block[3], 0.9f);
}

// A failing block on the device thread is reported in the GUI thread's error box, once for a
// burst of failures, while the device thread goes on at once.
TEST_F(CentreCancel, AFailureIsReportedOnTheGuiThreadWithoutWaiting) {
    canterel::RecordingDialogs dialogs;
    canterel::ScopedDialogs scope(dialogs);
    VocalCut = true;
    std::thread device([] {
        for (int i = 0; i < 10; ++i)
            CutVocal(0, 0, nullptr, 8, nullptr);
    });
    // Joining first proves that ten failures have happened while no box has been shown yet.
    device.join();
    EXPECT_EQ(dialogs.messageCount(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.messageCount(), 1);
    EXPECT_TRUE(
        dialogs.calls.front().text.startsWith(QStringLiteral("MediaMod->CutVocal at Line 2\r\n")));
}
