#include "SongPlayTo.h"

#include "engine/MidiPlayer.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

namespace canterel::tool {

namespace {

namespace audio = platform::audio;

constexpr int TickFrames = audio::OutputRate / 100; // 10 ms of song
constexpr double Reached = 0.0005;                  // half a millisecond

bool songPlaying() {
    return MidiMode ? !UseMidiPlayer().CheckEnd() : audio::ChannelPlaying(Stream);
}

} // namespace

double SongTime() {
    return MidiMode ? UseMidiPlayer().MidiTime() : GetAudioPosition();
}

// A MIDI song's time follows the frames rendered (less the output's latency, at its tempo), so
// the frames are given a tick at a time and the time read again after each.
bool PlaySongTo(double seconds) {
    StopPositionClock(); // the ticks come from here, in song time
    const long ticks = std::lround((seconds + 5) * 100);
    for (long tick = 0; tick < ticks && SongTime() < seconds - Reached && songPlaying(); ++tick) {
        const long left = std::lround((seconds - SongTime()) * audio::OutputRate);
        audio::AdvanceOutput(int(std::clamp<long>(left, 1, TickFrames)));
        PositionTimerProc();
    }
    return SongTime() >= seconds - Reached || !songPlaying();
}

} // namespace canterel::tool
