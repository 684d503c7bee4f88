// The player window's load and show: the program's start as far as the player carries it.
#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "ui/Forms.h"
#include "core/SingleInstance.h"
#include "player/StartUp.h"
#include "settings/ThemeClass.h"
#include "display/Lyric.h"
#include "engine/AudioStartup.h"
#include "engine/PlaybackState.h"
#include "engine/MicrophoneCapture.h"
#include "engine/RecordingInputChoice.h"
#include "engine/VoiceRecorder.h"
#include "controls/MidiEq.h"
#include "engine/MidiPlayer.h"
#include "engine/MidiPorts.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/Capture.h"
#include "platform/mixer/NullMixer.h"
#include "platform/mixer/SimpleMixer.h"
#include "player/Player.h"
#include "player/MySlider.h"
#include "player/PlayerPosition.h"
#include "player/SessionEnd.h"
#include "player/TimeNumbers.h"
#include "playlist/UserList.h"

#include <QFileInfo>
#include <QLabel>
#include <cstdio>

namespace canterel {

namespace {

// Whether the machine has a sound card at all: the mixer layer stands a null card in for none.
bool soundCardPresent() {
    const auto card = platform::CurrentMixerBackend().openCard(0);
    return card && !dynamic_cast<const platform::NullMixerCard*>(card.get());
}

// Output goes to the sound card; without one, to the null device, which plays silently in real
// time, so the program still works (and can be tried and tested) on a machine without sound.
bool initialiseAudio() {
    using platform::audio::OutputChoice;
    if (platform::audio::NullOutputRequested())
        return platform::audio::OpenOutput(OutputChoice::Null);
    return platform::audio::OpenOutput(soundCardPresent() ? OutputChoice::Default
                                                          : OutputChoice::Null);
}

// Once the card of the setting has had its chance: where the sound still goes nowhere and the
// null device was not asked for, the user is told.
void reportSilentOutput() {
    if (platform::audio::NullOutputRequested() || platform::audio::GetOutputReport().soundCard)
        return;
    std::fputs("canterel: no sound card found; songs play silently on the null device\n", stderr);
}

// CANTEREL_CAPTURE_WAV names a 16-bit WAV file that stands in for the microphone, sung in song
// time: the voice can be recorded and the meter watched on a machine without one.
void chooseCapture() {
    const QString wav = qEnvironmentVariable("CANTEREL_CAPTURE_WAV");
    if (!wav.isEmpty())
        platform::audio::SetCaptureSource({platform::audio::CaptureChoice::Wav, wav, 0, SongTimeAt});
}

} // namespace

bool Player::Load() {
    chooseCapture();
    if (!initialiseAudio()) {
        CurrentDialogs().messageBox(this, AppName,
                                    QStringLiteral("Can't initialize digital sound system"),
                                    MessageIcon::Critical, MessageButtons::Ok);
        return false;
    }
    ProbeFloatSamples();
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(AppName);
    ErrorReport report(QStringLiteral("Player->Load"));
    report.step(9, [this] {
        ApplyFormFont(this);
        const QFont small(QStringLiteral("Small Fonts"), 7);
        HZLabel()->setFont(small);
        BitLabel()->setFont(small);
    });
    const QStringList files = ProgramFiles();
    if (!CheckPrevInstance(this, files.value(0),
                           [](const QString& path) { ChangeSong(path); }))
        return false;
    report.step(14, [this] { LoadSkin(); });
    report.step(15, [this] { RestorePlayerPosition(*this, ControlBoxes()); });
    report.step(16, [this] { RestoreListPosition(form<UserList>(), *this); });
    report.step(17, [this] { SetMenu(); });
    report.step(18, [this] {
        NUMS().SetNumber(QStringLiteral("00:00"));
        SongVolume = 1;
        Volume().setValue(SongVolume);
        Volume().DrawBalls();
    });
    report.step(19, [this] { AddTrayIcon(); });
    CommandLineFiles = files;
    return true;
}

void Player::FormShow() {
    // Until the start has read the saved list, the playlist is not saved over it: a session
    // ended in a box of the start (or a song handed over meanwhile) leaves the list as it was.
    form<UserList>().KeepListFile(SavedPlaylistPath());
    ErrorReport report(QStringLiteral("Player->FormShow"));
    report.step(1, [this] { show(); });
    report.step(2, [] {
        SelectAudioDevice();
        reportSilentOutput();
    });
    report.step(3, [] { ChooseRecordingInput(); });
    report.step(6, [] { ListMidiPorts(); });
    // The CD+G window is made by the first CD+G song.
    report.step(7, [] { form<Lyric>(); });
    report.step(8, [] {
        if (ListShown) form<UserList>().show();
        // The controls window is made when it is first shown: the recorder takes the captured
        // sound and the microphone's monitor line is muted without it.
        HookRecordWindow();
        MuteMicro(true);
        if (ControlsShown) form<MidiEq>().show();
    });
    report.step(9, [this] { Light(2, 1); });
    report.step(10, [] {
        if (Theme->OnTop()) Theme->SetOnTop(true);
    });
    // The settings were read first, so they are told of before the start's files open.
    TellUnreadSettings(this);
    OpenStartFiles(CommandLineFiles);
    CommandLineFiles.clear();
}

// An end signal that came meanwhile (in a box of the start) leaves the rest unopened: the
// program ends as soon as the start returns.
void Player::OpenStartFiles(const QStringList& files) {
    ErrorReport report(QStringLiteral("Player->FormShow"));
    report.step(11, [&files] {
        if (!EndAsked() && NamesFile(files.value(0))) ChangeSong(files.value(0));
    });
    // The other files named join the playlist, after the saved list that replaces its rows.
    const auto addOthers = [others = files.mid(1)] {
        ErrorReport added(QStringLiteral("Player->FormShow"));
        added.step(13, [&others] {
            if (!EndAsked()) form<UserList>().AddFiles(others);
        });
    };
    report.step(12, [&addOthers] {
        if (EndAsked()) return;
        // The window answers while a long list is read: its rows come when it is read whole.
        if (QFileInfo::exists(SavedPlaylistPath())) {
            form<UserList>().ReadSavedListAside(SavedPlaylistPath(), addOthers);
            return;
        }
        form<UserList>().KeepListFile(QString()); // none to keep: the end writes the list
        addOthers();
    });
}

} // namespace canterel
