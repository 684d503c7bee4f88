#include "engine/Transport.h"

#include "core/ErrorReport.h"
#include "engine/AudioPosition.h"
#include "engine/CentreCancel.h"
#include "engine/MP3Class.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackNotice.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "engine/RecordingControl.h"
#include "engine/SongChoice.h"
#include "engine/VoicePlayback.h"
#include "engine/VoiceRecorder.h"
#include "lyrics/LyricsModel.h"
#include "engine/MidiPlayer.h"
#include "platform/audio/AudioEngine.h"


namespace canterel {

QString LastSongFile;

namespace audio = platform::audio;

namespace {

quint64 songSerial = 1;

constexpr qint16 LampPlay = 0;
constexpr qint16 LampPause = 1;
constexpr qint16 LampStop = 2;

bool SongOpen() {
    return Stream != 0 || MidiMode;
}

void RememberLastSong() {
    if (SongOpen() && CurrentTag) LastSongFile = CurrentTag->Filename();
}

void StartPlayerTimer() {
    PlaybackWindows().StartTimer(PlayerTimer::Song);
}

// The player's song displays back to "nothing open".
void ResetPlayerDisplays() {
    PlaybackWindows().ClearSongDisplays();
}

// The common tail of stop and close: the song and its streams are released.
void ReleaseSong(ErrorReport& report, int line) {
    // The number changes before the displays are cleared: the bar cleared is the next song's.
    ++songSerial;
    report.step(line, [] {
        CurrentTag.reset();
        OpenSongTags.reset();
    });
    report.step(line + 1, [] { ResetPlayerDisplays(); });
    report.step(line + 2, [] {
        CurrentFile.clear();
        CurrentIndex = -1;
    });
    report.step(line + 3, [] {
        UseMidiPlayer().CloseDevice();
        MidiMode = false;
        SongLength = 0;
    });
    report.step(line + 4, [] {
        FreeMainStream();
        FreeVoiceStream();
    });
    report.step(line + 5, [] {
        LightStopped();
        PlayState = StateStopped;
    });
}

// The voice goes on with the song, placed again on the song's mix frame: the two may not start
// within the same block of the mix.
void ResumeVoice() {
    if (VoiceStream == 0) return;
    audio::PlayChannel(VoiceStream);
    AlignVoice();
}

// The voice stops before the song: the last channel to stop goes back to what was heard, and
// the song must not lose the mix made ahead (the voice is placed again when play resumes).
void StopVoiceChannel() {
    if (VoiceStream != 0) audio::StopChannel(VoiceStream);
}

// Play with no song open: the playlist's selected entry is opened and played.
void PlaySelectedEntry(ErrorReport& report) {
    PlaybackNotice& list = PlaybackWindows();
    const int index = list.SelectedEntry();
    if (index < 0) return;
    if (VoicePlaying) report.step(75, [] { StopVoice(); });
    if (EditorOpen && list.EntryPath(index) != LastSongFile) return;
    if (list.EntryPath(index) == UnplayableSongFile) return;
    report.step(80, [&] { list.ChangeSong(index); });
}

} // namespace

quint64 SongSerial() {
    return songSerial;
}

void EnterPlaying() {
    if (PlayState == StatePlaying) return;
    PlayState = StatePlaying;
    if (!IsRecording) return;
    modRecord::StartRecord();
    // An armed recording may have run on from a song shown in the other karaoke window.
    SetRecordIndicator(true);
}

void LightPlaying() {
    PlaybackNotice& player = PlaybackWindows();
    player.Light(LampPause, 0);
    player.Light(LampPlay, 1);
    player.Light(LampStop, 0);
}

void LightPaused() {
    PlaybackNotice& player = PlaybackWindows();
    player.Light(LampPause, 1);
    player.Light(LampPlay, 0);
    player.Light(LampStop, 0);
}

void LightStopped() {
    PlaybackNotice& player = PlaybackWindows();
    player.Light(LampStop, 1);
    player.Light(LampPause, 0);
    player.Light(LampPlay, 0);
}

void PlaySong(bool flag) {
    ErrorReport report(QStringLiteral("MediaMod->PlaySong"));
    if (CdgMode) {
        report.step(10, [] { StartStreamsCdg(); });
        return;
    }
    if (!SongOpen()) {
        PlaySelectedEntry(report);
        return;
    }
    report.step(20, [&] {
        if (MidiMode)
            UseMidiPlayer().PlayMidi(flag);
        else
            audio::PlayChannel(Stream);
    });
    report.step(30, [] { ResumeVoice(); });
    report.step(40, [] { StartPlayerTimer(); });
    report.step(50, [] { StartPositionClock(); });
    report.step(60, [] { LightPlaying(); });
    report.step(70, [] { EnterPlaying(); });
}

void StartStreams() {
    if (Stream != 0) audio::PlayChannel(Stream);
    if (VoiceStream != 0) audio::PlayChannel(VoiceStream);
    // A CD+G song starts without the recorded voice.
    if (VoicePlaying) StopVoice();
    StartPlayerTimer();
    StartPositionClock();
    LightPlaying();
    EnterPlaying();
}

void StartStreamsCdg() {
    StartStreams();
    PlaybackWindows().PlayCDG();
}

void StartOpenedSong() {
    if (CdgMode) {
        PlaybackWindows().PlayCDG();
        return;
    }
    if (Stream != 0 && PlayState != StatePlaying) PlaySong(false);
}

void StopStreams() {
    if (Stream == 0) return;
    StopVoiceChannel();
    audio::StopChannel(Stream);
    LightPaused();
    PlayState = StatePaused;
    PlaybackWindows().PauseCDG();
}

void PauseSong() {
    ErrorReport report(QStringLiteral("MediaMod->PauseSong"));
    if (CdgMode) {
        report.step(10, [] { StopStreams(); });
        return;
    }
    if (!SongOpen() || IsRecording) return;
    report.step(20, [] { StopVoiceChannel(); });
    report.step(30, [] {
        if (MidiMode)
            UseMidiPlayer().PauseMidi();
        else
            audio::StopChannel(Stream);
    });
    report.step(40, [] {
        LightPaused();
        PlayState = StatePaused;
    });
}

void StopSong() {
    ErrorReport report(QStringLiteral("MediaMod->StopSong"));
    const bool editorLoaded = PlaybackWindows().EditorLoaded();
    report.step(10, [&] {
        if (CdgMode) {
            PlaybackWindows().StopCDG();
        } else if (!editorLoaded) {
            PlaybackWindows().HideLyricWindow();
            LyricDisplayOn = false;
        }
    });
    CurrentSyllable = 0;
    if (editorLoaded) {
        // The editor keeps working on the song: only back to the start.
        report.step(20, [] {
            if (Stream != 0) {
                SetChannelPosition(Stream, 0);
                audio::StopChannel(Stream);
            } else {
                UseMidiPlayer().SetMidiPosition(0);
                UseMidiPlayer().PauseMidi();
            }
        });
        return;
    }
    report.step(25, [] {
        if (IsRecording) StopRecord();
    });
    report.step(27, [] {
        if (VoicePlaying) StopVoice();
    });
    report.step(30, [] { RememberLastSong(); });
    report.step(40, [] { StopPositionClock(); });
    report.step(50, [] {
        ResetGraphs();
        ClearSongLyrics();
        PlaybackWindows().ClearLyrics();
    });
    ReleaseSong(report, 60);
    // No entry is current any more: its row leaves the playing colour.
    report.step(66, [] { PlaybackWindows().MarkPlaying(-1); });
    report.step(70, [] { PlaybackWindows().ClearLyrics(); });
}

void CloseSong() {
    ErrorReport report(QStringLiteral("MediaMod->CloseSong"));
    CurrentSyllable = 0;
    // The take of this song is merged; the recording stays armed for the next song.
    report.step(5, [] {
        if (IsRecording) modRecord::StopRecord(false);
    });
    report.step(7, [] {
        if (VoicePlaying) StopVoice();
    });
    report.step(10, [] { RememberLastSong(); });
    report.step(20, [] { StopPositionClock(); });
    report.step(30, [] {
        if (PlaybackWindows().Loaded(KaraokeView::Lyrics)) PlaybackWindows().ClearLyrics();
    });
    ReleaseSong(report, 40);
    // Whatever opens next (or fails to) starts from no time, not from the closed song's.
    CurrentPosition = 0;
}

void ResetPlayback() {
    IsRecording = false;
    ResetRecorder();
    CloseSong();
    CloseMidiPlayer();
    LastSongFile.clear();
    UnplayableSongFile.clear();
    CurrentPosition = 0;
    PlaybackWindows().StopTimer(PlayerTimer::TypedNumber);
    TypedNumber.clear();
    TypedNumberTicks = 0;
    SongVolume = 1;
    VoiceOffset = 0;
    MicrophoneOn = false;
    CdgMode = LyricDisplayOn = false;
    VocalCut = VocalCutAvailable = false;
}

void FreeMainStream() {
    audio::StopChannel(Stream);
    audio::FreeStream(Stream);
    Stream = 0;
}

} // namespace canterel
