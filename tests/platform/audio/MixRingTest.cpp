// The mix made ahead across a change, as a device that empties its whole buffer at once meets it.
#include "platform/audio/MixRing.h"

#include <gtest/gtest.h>
#include <vector>

namespace canterel::platform::audio {
namespace {

constexpr int Capacity = 8192;
constexpr int Target = 2048;
constexpr int RingLead = 256;
constexpr int Fade = 0;
constexpr int Buffer = 768; // what the device takes in one go

std::vector<float> Frames(int frames, float value) {
    return std::vector<float>(2 * size_t(frames), value);
}

// The ring holds a second of the old mix (1.0); a change starts a new one (2.0) of which
// `made` frames are there when the device next takes its whole buffer.
struct AfterChange {
    MixRing ring{Capacity, Target, RingLead, Fade};
    std::vector<float> taken = Frames(Buffer, -1.0f);

    AfterChange(int lead, int made) {
        ring.setLead(lead);
        ring.push(Frames(Target, 1.0f).data(), Target);
        ring.flush();
        ring.push(Frames(made, 2.0f).data(), made);
        ring.pull(taken.data(), Buffer);
    }
};

TEST(MixRingTest, ADeviceTakingItsBufferAtOnceNeverMeetsSilenceAfterAChange) {
    // RingLead as large as the device's buffer: with only part of the new mix made the old one plays
    // on, and once the buffer's worth is there the device takes the new one.
    AfterChange early(Buffer, RingLead);
    EXPECT_EQ(early.ring.underruns(), 0u);
    EXPECT_EQ(early.taken, Frames(Buffer, 1.0f));
    early.ring.push(Frames(Buffer, 2.0f).data(), Buffer);
    early.ring.pull(early.taken.data(), Buffer);
    EXPECT_EQ(early.ring.underruns(), 0u);
    EXPECT_EQ(early.taken, Frames(Buffer, 2.0f));

    // A lead smaller than the buffer jumps too soon, into silence.
    AfterChange tooSoon(RingLead, RingLead);
    EXPECT_EQ(tooSoon.ring.underruns(), 1u);
}

} // namespace
} // namespace canterel::platform::audio
