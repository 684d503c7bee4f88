/*
 * Builds the bytes of a one-track MIDI file for tests. The chained calls append events to track 0
 * with ticks counted from the start of the song, and bytes() sorts them by tick and passes the
 * song to writeSmfFormat0. The builder adds no end-of-track event unless end() is called.
 */
#pragma once

#include "platform/midi/SmfFile.h"

#include <QByteArray>
#include <initializer_list>

namespace canterel::platform::midi::test {

// A one-track song at 120 beats per minute, built event by event.
class SongBuilder {
public:
    explicit SongBuilder(std::uint16_t division = 480) {
        file_.format = 0;
        file_.declaredTracks = 1;
        file_.division = division;
        file_.tracks.emplace_back();
    }
    // The first number is the status byte and the rest become data bytes, so the list must not be
    // empty.
    SongBuilder& channel(std::uint32_t tick, std::initializer_list<int> message) {
        SmfEvent e;
        e.tick = tick;
        auto it = message.begin();
        e.status = static_cast<std::uint8_t>(*it++);
        for (; it != message.end(); ++it)
            e.data.append(static_cast<char>(*it));
        file_.tracks[0].push_back(e);
        return *this;
    }
    SongBuilder& note(std::uint32_t on, std::uint32_t off, int key, int ch = 0) {
        channel(on, {0x90 | ch, key, 100});
        return channel(off, {0x80 | ch, key, 0});
    }
    SongBuilder& tempo(std::uint32_t tick, std::uint32_t microsPerQuarter) {
        SmfEvent e;
        e.tick = tick;
        e.status = 0xFF;
        e.metaType = MetaTempo;
        // High byte first: 500000 is 0x07A120 and becomes 07 A1 20.
        for (int shift : {16, 8, 0})
            e.data.append(static_cast<char>((microsPerQuarter >> shift) & 0xFF));
        file_.tracks[0].push_back(e);
        return *this;
    }
    SongBuilder& end(std::uint32_t tick) {
        SmfEvent e;
        e.tick = tick;
        e.status = 0xFF;
        e.metaType = MetaEndOfTrack;
        file_.tracks[0].push_back(e);
        return *this;
    }
    QByteArray bytes() {
        // Stable, so events on one tick stay in call order: after note(0, 480, 60) and note(480,
        // 960, 60) the first note's off still precedes the second's on at tick 480.
        std::stable_sort(file_.tracks[0].begin(), file_.tracks[0].end(),
                         [](const SmfEvent& a, const SmfEvent& b) { return a.tick < b.tick; });
        return writeSmfFormat0(file_);
    }

private:
    SmfFile file_;
};

} // namespace canterel::platform::midi::test
