/*
 * Plays a song's recorded voice on a second stream that keeps step with the song. StartVoice finds
 * the file, switches lamp, indicator and microphone monitor, and hands over to LoadAudio, which
 * opens the stream, sets tempo, effects, position and volume, and starts it. StopVoice undoes both
 * halves. The shared state is VoicePlaying for what the user sees as on, VoiceLoaded for a load
 * begun or done, and VoiceStream with its effect handles, so these must change together.
 */
#include "engine/VoicePlayback.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "settings/ThemeClass.h"
#include "settings/VoiceEffectSlots.h"
#include "settings/VoiceVolume.h"
#include "engine/AudioStartup.h"
#include "engine/MP3Class.h"
#include "engine/PlaybackNotice.h"
#include "engine/PlaybackState.h"
#include "engine/VoiceEffectParameters.h"
#include "engine/VoiceFile.h"
#include "engine/MicrophoneCapture.h"
#include "engine/ControlsNotice.h"
#include "engine/MidiPlayer.h"
#include "platform/audio/AudioEngine.h"

#include <QFileInfo>
#include <algorithm>

namespace canterel {

bool VoiceLoaded = false;
float VoiceOffset = 0;
std::array<platform::audio::Handle, 4> VoiceFxHandles{};

namespace audio = platform::audio;

namespace {

constexpr qint16 VoiceLamp = 5;
constexpr int EffectPriority = 1;

// The microphone's monitor line, so the singer does not hear the live microphone over the
// recorded voice.
void MuteMicrophoneMonitor(bool mute) {
    MuteMicro(mute);
}

// A playable stream of the voice file that can follow the song's tempo; 0 when it cannot be
// decoded.
audio::Handle OpenVoiceStream(const QString& file) {
    const audio::Handle source = audio::CreateFileStream(file, audio::StreamDecode);
    if (source == 0) return 0;
    // The tempo stream takes over the decoding source and frees it with itself. Only when its
    // creation fails does the source have to be freed here.
    const audio::Handle stream = audio::CreateTempoStream(source, TempoFlags | audio::TempoFreeSource);
    if (stream == 0) audio::FreeStream(source);
    return stream;
}

// The voice plays at the song's tempo, its pitch untouched: song time stays voice time.
void FollowSongTempo() {
    // The voice's tempo is set only when the song's could be read. With a MIDI song there is no
    // Stream, and the voice keeps its own tempo.
    double tempo = 100;
    if (Stream != 0 && audio::GetTempo(Stream, tempo)) audio::SetTempo(VoiceStream, tempo);
}

// The order of types must match the slot numbers, because SetSlot finds the effect of slot n at
// index n - 1.
void AttachEffects() {
    const audio::EffectType types[] = {audio::EffectType::Reverb, audio::EffectType::Echo,
                                       audio::EffectType::Chorus, audio::EffectType::Flanger};
    for (size_t i = 0; i < VoiceFxHandles.size(); ++i)
        VoiceFxHandles[i] = audio::AddEffect(VoiceStream, types[i], EffectPriority);
}

// Reads the slot's record from its effect, changes the fields the slot sets, writes it back.
void SetSlot(int slot, bool on) {
    // The range check must come first, as the slot indexes two arrays. When the record can't be
    // read nothing is written back, so an effect never receives a record made from defaults.
    if (slot < 1 || slot > 4) return;
    const audio::Handle effect = VoiceFxHandles[size_t(slot - 1)];
    audio::EffectParameters record;
    if (!audio::GetEffectParameters(effect, record)) return;
    record = on ? ActiveVoiceEffect(slot, VoiceEffectSlots[size_t(slot - 1)].Value, record)
                : NeutralVoiceEffect(slot, record);
    audio::SetEffectParameters(effect, record);
}

} // namespace

// Looks in the voice folder under the display name, then beside the song under the song's own file
// name, so "/m/a.mp3" leads to "/m/a.wav". For a song that is itself a WAV file that second path
// is the song, which the comparison of absolute paths rules out.
QString FindVoiceFile() {
    if (!CurrentTag) return {};
    const QString song = CurrentTag->Filename();
    const QString name = QFileInfo(CurrentTag->BaseName().isEmpty() ? song : CurrentTag->BaseName())
                             .completeBaseName();
    const QString inFolder =
        AddSlash(Theme ? Theme->VoiceDirectory() : QString()) + name + QStringLiteral(".wav");
    const int dot = song.lastIndexOf(QLatin1Char('.'));
    const QString beside = dot < 0 ? QString() : song.left(dot + 1) + QStringLiteral("wav");
    const QString songPath = QFileInfo(song).absoluteFilePath();
    for (const QString& candidate : {inFolder, beside}) {
        const QFileInfo file(candidate);
        if (!candidate.isEmpty() && file.isFile() && file.absoluteFilePath() != songPath)
            return candidate;
    }
    return {};
}

void StartVoice() {
    ErrorReport report(QStringLiteral("MediaMod->StartVoice"));
    QString file;
    // With no song, MIDI or editor open, this block is skipped and `file` stays empty, so
    // LoadAudio opens nothing.
    if (Stream != 0 || MidiMode || EditorOpen) {
        if (IsRecording) {
            report.step(20, [] {
                CurrentDialogs().messageBox(nullptr, AppName, GetText(QStringLiteral("StopRecording")),
                                            MessageIcon::Information, MessageButtons::Ok);
            });
            return;
        }
        report.step(30, [] { PlaybackWindows().Light(VoiceLamp, 1); });
        report.step(40, [&] { file = FindVoiceFile(); });
        if (file.isEmpty()) {
            report.step(45, [] {
                PlaybackWindows().Light(VoiceLamp, 0);
                VoicePlaying = false;
            });
            return;
        }
        // VoicePlaying is set before loading because LoadAudio reads it: if the file can't be
        // opened, it calls StopVoice to take back the lamp, the indicator and the muting.
        report.step(50, [] {
            VoicePlaying = true;
            MuteMicrophoneMonitor(true);
            SetVoiceIndicator(true);
        });
    }
    report.step(55, [] { TellControlsWindow(&ControlsNotice::ZeroSync); });
    report.step(60, [&] { LoadAudio(file); });
}

void LoadAudio(const QString& file) {
    ErrorReport report(QStringLiteral("MediaMod->LoadAudio"));
    // A loaded voice is never replaced by a second call; FreeVoiceStream has to run first. The
    // flag is set before the work begins, so a call arriving during the load also returns here.
    if (VoiceLoaded) return;
    VoiceLoaded = true;
    report.step(20, [] {
        audio::FreeStream(VoiceStream);
        VoiceStream = 0;
    });
    report.step(30, [&] { VoiceStream = file.isEmpty() ? 0 : OpenVoiceStream(file); });
    // A file that does not play is no voice file: lamp, indicator and state go back to off.
    if (VoiceStream == 0) {
        // Cleared so that a later call can try again.
        VoiceLoaded = false;
        if (VoicePlaying) report.step(35, [] { StopVoice(); });
        return;
    }
    report.step(40, [] { FollowSongTempo(); });
    // Effects must be attached before ApplyEffects, which reads and writes them through the
    // handles stored here.
    report.step(50, [] { AttachEffects(); });
    report.step(60, [] { ApplyEffects(); });
    // Playing first and placing after puts voice and song on the same frame of the mix.
    report.step(70, [] {
        audio::PlayChannel(VoiceStream);
        AlignVoice();
    });
    report.step(80, [] { SetVoiceVolume(VoiceVolumeAt(Theme->VoiceVolume())); });
}

void AlignVoice() {
    if (VoiceStream == 0) return;
    if (Stream != 0) {
        audio::AlignChannel(VoiceStream, Stream, VoiceOffset);
    } else if (MidiMode) {
        // At 2 s of MIDI time an offset of -3 gives -1, which is held at 0, so the voice plays
        // from its beginning instead of seeking before it.
        const float target = float(double(VoiceOffset) + UseMidiPlayer().MidiTime());
        audio::SeekChannel(VoiceStream,
                           std::max<qint64>(0, audio::SecondsToBytes(VoiceStream, std::max(0.0f, target))));
    }
}

void ApplyEffects() {
    for (int slot = 1; slot <= 4; ++slot) {
        // The effects stay attached for the life of the stream, so a slot that is off must be
        // given its neutral record rather than be skipped.
        if (VoiceEffectSlots[size_t(slot - 1)].On)
            SetEffects(slot);
        else
            RemRffect(slot);
    }
}

void SetEffects(int slot) {
    ErrorReport report(QStringLiteral("MediaMod->SetEffects"));
    report.step(10, [slot] { SetSlot(slot, true); });
}

void RemRffect(int slot) {
    ErrorReport report(QStringLiteral("MediaMod->RemRffect"));
    report.step(10, [slot] { SetSlot(slot, false); });
}

void SetVoiceVolume(qint32 volume) {
    audio::SetChannelAttributes(VoiceStream, audio::KeepFrequency, std::clamp(volume, 0, 100),
                                audio::KeepPan);
}

// Also the way back when LoadAudio fails, so it has to work without a voice stream.
void StopVoice() {
    FreeVoiceStream();
    VoicePlaying = false;
    MuteMicrophoneMonitor(false);
    SetVoiceIndicator(false);
    PlaybackWindows().Light(VoiceLamp, 0);
}

void ToggleVoice() {
    if (VoicePlaying)
        StopVoice();
    else
        StartVoice();
}

// Leaves VoicePlaying, the lamp, the indicator and the microphone alone; StopVoice resets those as
// well. Clearing VoiceLoaded is what allows the next LoadAudio to open a file.
void FreeVoiceStream() {
    audio::StopChannel(VoiceStream);
    audio::FreeStream(VoiceStream);
    VoiceStream = 0;
    VoiceLoaded = false;
    VoiceFxHandles = {};
}

// Shown on the karaoke window in use only.
void SetVoiceIndicator(bool show) {
    PlaybackNotice& windows = PlaybackWindows();
    // The window in use is told in either case, the other one only if it is loaded, and that one
    // is told to hide. With CdgMode on and `show` true, Cdg gets true and a loaded Lyrics window
    // gets false, so a mode change leaves no picture behind once this is called again.
    if (CdgMode || windows.Loaded(KaraokeView::Cdg))
        windows.ShowVoiceIndicator(KaraokeView::Cdg, show && CdgMode);
    if (!CdgMode || windows.Loaded(KaraokeView::Lyrics))
        windows.ShowVoiceIndicator(KaraokeView::Lyrics, show && !CdgMode);
}

} // namespace canterel
