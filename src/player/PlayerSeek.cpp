// The position and volume sliders: seeking every stream of the song, and the song's volume.
#include "ui/Forms.h"
#include "display/CDG.h"
#include "display/Lyric.h"
#include "engine/AudioPosition.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "engine/Transport.h"
#include "engine/VoicePlayback.h"
#include "engine/MidiPlayer.h"
#include "platform/audio/AudioEngine.h"
#include "platform/text/LeadingNumber.h"
#include "player/MySlider.h"
#include "player/Player.h"

#include <cmath>

namespace canterel {

namespace audio = platform::audio;

qint32 SeekBytes(float value, qint32 streamLength) {
    return static_cast<qint32>(platform::RoundHalfEven(double(value) * streamLength));
}

void Player::ProgressUpdate(float value) {
    // A click or drag belongs to the song the bar showed as the host began it: a hold begun in a
    // song that has ended since seeks nothing.
    if (const std::optional<quint64> song = Progress().HandSubject(); song && *song != SongSerial())
        return;
    if (CdgMode) {
        form<CDG>().MoveCDG(value);
        return;
    }
    double length = 0;
    if (Stream != 0) {
        length = Bytes2Seconds(Stream, StreamLength());
        SetChannelPosition(Stream, SeekBytes(value, StreamLength()));
        // The song may have run to its end a moment before, unseen yet by the player's timer:
        // a song that plays goes on from the new place.
        if (PlayState == StatePlaying) audio::PlayChannel(Stream);
        if (VoicePlaying) AlignVoice();
    } else if (MidiMode) {
        length = SongLength;
        UseMidiPlayer().SetMidiPosition(double(value)); // a share of the song's time
        if (VoicePlaying) AlignVoice();
    } else {
        return;
    }
    // The lyrics, the clock and the time display take the new place at once.
    if (isLoaded<Lyric>()) form<Lyric>().GetLastPos();
    PositionTimerProc();
    ShowSongTime(CurrentPosition, length);
}

void Player::VolumeUpdate(float value) {
    SongVolume = value;
    if (Stream != 0) {
        const int volume = static_cast<int>(platform::RoundHalfEven(double(value) * 100));
        audio::SetChannelAttributes(Stream, audio::KeepFrequency, volume, audio::KeepPan);
    } else if (MidiMode) {
        UseMidiPlayer().SetMidiVolume();
    }
}

qint16 Player::GetVolume() const {
    const double v = SongVolume;
    if (Stream != 0) return static_cast<qint16>(platform::RoundHalfEven(v * 100));
    const double w = v > 0.2 ? (1 - v) * 1.2 : v;
    return static_cast<qint16>(platform::RoundHalfEven(35000 * w - 10000));
}

} // namespace canterel
