/*
 * Checks which sequencer ports are offered as outputs and what opening an absent one gives. The
 * choice is tested on a made-up list of ports, so it does not depend on the machine's devices.
 */
#include "platform/midi/SequencerPorts.h"

#include <gtest/gtest.h>

namespace canterel::platform::midi {
namespace {

TEST(SequencerPorts, OnlyExportedPortsOthersMayWriteToAreUsable) {
    constexpr unsigned writable = PortCanWrite | PortCanSubscribeWrite;
    const std::vector<SequencerPort> all = {
        {0, 0, writable, "Timer"},                          // the system's
        {14, 0, writable | 1u, "Midi Through Port-0"},       // usable
        {20, 0, PortCanWrite, "Direct only"},                // no subscription
        {20, 1, 1u | (1u << 5), "Keyboard out"},             // an input of ours to read
        {24, 0, writable | PortNotExported, "Hidden"},       // not exported
        {128, 0, writable, "TiMidity port 0"},              // usable
        {130, 0, writable, "Canterel song"},                // our own client
    };
    // The second argument is the client to leave out as our own. Flags beyond the two needed for
    // writing do no harm: the Through port has one more and is kept.
    const auto usable = UsableOutputPorts(all, 130);
    // ASSERT rather than EXPECT, because the lines below index both entries.
    ASSERT_EQ(usable.size(), 2u);
    EXPECT_EQ(usable[0].name, "Midi Through Port-0");
    EXPECT_EQ(usable[1].client, 128);
}

TEST(SequencerPorts, AMissingPortCannotBeOpened) {
    EXPECT_EQ(OpenSequencerOutput({250, 7, PortCanWrite | PortCanSubscribeWrite, "gone"}), nullptr);
}

} // namespace
} // namespace canterel::platform::midi
