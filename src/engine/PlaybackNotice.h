#pragma once

#include <QString>

class QObject;

namespace canterel {

// The two windows a song shows in: its lyrics, or its CD+G graphics.
enum class KaraokeView { Lyrics, Cdg };

// The player's timers that playback starts and stops: the song display's and the typed
// playlist number's.
enum class PlayerTimer { Song, TypedNumber };

// The windows as the playback core tells them: a plain interface, so that the core includes no
// window. The windows put theirs in place while the player exists. This base tells nobody and
// answers as if no window were loaded (no entry, no timer running): it stands
// in while no windows are in place.
class PlaybackNotice {
public:
    virtual ~PlaybackNotice() = default;

    // The player: lamps, buttons, the song's labels, its timers.
    virtual void Light(qint16 /*lamp*/, qint16 /*state*/) {}
    virtual void SetButton(qint16 /*look*/, qint16 /*button*/) {}
    virtual void PutLabels(const QString& /*title*/, const QString& /*artist*/) {}
    // A notice for the host on the player's display, where nothing waits for a click.
    virtual void ShowNotice(const QString& /*text*/) {}
    // Another song starts: the notices shown before it were about other songs, and end.
    virtual void EndSongNotices() {}
    // Bit rate in kbit/s and sample rate in Hz; a 0 leaves its label empty.
    virtual void ShowRates(qint16 /*bitrate*/, qint32 /*rate*/) {}
    // A MIDI song's starting tempo in the bit rate's place ("Tempo: 120.00").
    virtual void ShowTempo(const QString& /*text*/) {}
    // The time display in its own style: the `position` reached, or what is left of `length`
    // after it.
    virtual void ShowSongTime(double /*position*/, double /*length*/) {}
    // Progress, time, labels and the song timer back to "nothing open".
    virtual void ClearSongDisplays() {}
    virtual void StartTimer(PlayerTimer /*timer*/) {}
    virtual void StopTimer(PlayerTimer /*timer*/) {}
    virtual bool TimerActive(PlayerTimer /*timer*/) { return false; }
    // What the position clock lives on and goes with.
    virtual QObject* ClockOwner() { return nullptr; }

    // The karaoke windows; a window told is loaded first, but asking and hiding load nothing.
    virtual bool Loaded(KaraokeView /*view*/) { return false; }
    // Moved to the karaoke window's place, then on top, shaped for a window or the full screen.
    virtual void Place(KaraokeView /*view*/) {}
    virtual void Raise(KaraokeView /*view*/) {}
    virtual void ShowLyricWindow() {}
    virtual void HideLyricWindow() {}
    // The lyrics window's borders go, unless it fills the screen.
    virtual void DropLyricBorders() {}
    virtual void RepaintLyrics() {}
    virtual void ClearLyrics() {}
    virtual void ClearNewLyrics() {}
    virtual void ChangeLyrics() {}
    // The lyrics move on to `position`, which the window may correct to the one it shows.
    virtual void IsPlaying(double& /*position*/) {}
    virtual bool LoadCDG(const QString& /*file*/) { return false; }
    virtual void PlayCDG() {}
    virtual void PauseCDG() {}
    virtual void StopCDG() {}
    virtual void BlinkRecordIndicator(KaraokeView /*view*/, bool /*blink*/) {}
    virtual void ShowVoiceIndicator(KaraokeView /*view*/, bool /*show*/) {}

    // The playlist: its selected entry (-1 for none), its entries, and the one that plays.
    virtual int SelectedEntry() { return -1; }
    virtual int EntryCount() { return 0; }
    virtual QString EntryPath(int /*index*/) { return {}; }
    virtual void ChangeSong(int /*index*/) {}
    virtual void MarkPlaying(int /*index*/) {}
    // A song's length measured after it opened (it was estimated): its entries show it.
    virtual void ShowSongLength(const QString& /*path*/, double /*seconds*/) {}

    // The lyrics editor, and the karaoke details dialog when it is open (it shows the new
    // song's settings).
    virtual bool EditorLoaded() { return false; }
    virtual void EnableEditor() {}
    virtual void ReloadDetails() {}
};

// The windows put themselves in place while they exist; taking away windows that are not in
// place changes nothing.
void PutPlaybackWindows(PlaybackNotice* windows);
void TakeAwayPlaybackWindows(PlaybackNotice* windows);

// The windows in place, or the base notice that tells nobody.
PlaybackNotice& PlaybackWindows();

} // namespace canterel
