/*
 * Arms and ends a voice recording, keeping the IsRecording flag, the record lamp and button, and
 * the blinking indicator in step. Arming sets the flag, then the display, and calls the recorder
 * last; ending calls the recorder first and clears the flag after it. The flag is shared with the
 * transport: EnterPlaying reads it when play begins and starts the take of an armed recording.
 */
#include "engine/RecordingControl.h"

#include "core/Dialogs.h"
#include "core/EndAsked.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "engine/PlaybackNotice.h"
#include "engine/PlaybackState.h"
#include "engine/VoicePlayback.h"
#include "engine/VoiceRecorder.h"


namespace canterel {

namespace {

constexpr qint16 RecordLamp = 4;
constexpr qint16 RecordButton = 12;
constexpr qint16 LookNormal = 0;
constexpr qint16 LookPressed = 2;

void RecordLook(bool on) {
    PlaybackNotice& player = PlaybackWindows();
    player.Light(RecordLamp, on ? 1 : 0);
    player.SetButton(on ? LookPressed : LookNormal, RecordButton);
}

void EnableEditor() {
    if (EditorOpen) PlaybackWindows().EnableEditor();
}

} // namespace

void StartRecord() {
    ErrorReport report(QStringLiteral("MediaMod->StartRecord"));
    // A MIDI song counts as open through MidiMode even while Stream is 0, so both must be unset
    // before the request is refused for want of a song.
    if (EditorOpen || (Stream == 0 && !MidiMode)) return;
    if (!MicrophoneOn) {
        report.step(30, [] {
            CurrentDialogs().messageBox(nullptr, AppName, GetText(QStringLiteral("SwitchMicrophone")),
                                        MessageIcon::Information, MessageButtons::Ok);
        });
        return;
    }
    report.step(40, [] {
        if (VoicePlaying) StopVoice();
    });
    // Set before LetEventsRun, so that play beginning during that step already finds the recording
    // armed.
    report.step(50, [] { IsRecording = true; });
    report.step(60, [] { RecordLook(true); });
    report.step(70, [] { SetRecordIndicator(true); });
    report.step(80, [] { LetEventsRun(); });
    report.step(90, [] { modRecord::StartRecord(); });
}

void StopRecord() {
    ErrorReport report(QStringLiteral("MediaMod->StopRecord"));
    report.step(10, [] { modRecord::StopRecord(false); });
    report.step(20, [] { IsRecording = false; });
    report.step(30, [] { SetRecordIndicator(false); });
    report.step(40, [] { RecordLook(false); });
    report.step(50, [] { LetEventsRun(); });
    report.step(60, [] { EnableEditor(); });
}

void EndRecordingWithoutSong() {
    if (IsRecording && Stream == 0 && !MidiMode) StopRecord();
}

void ToggleRecord() {
    if (IsRecording)
        StopRecord();
    else
        StartRecord();
}

// The indicator is stopped too: a recording that never started must not seem to run.
void HideRecordPanel() {
    // Unlike StopRecord, this does not call the recorder: only the flag and the display are reset.
    IsRecording = false;
    SetRecordIndicator(false);
    RecordLook(false);
    LetEventsRun();
    EnableEditor();
}

// The indicator blinks on the karaoke window in use and on no other: a recording that runs into
// a song of the other kind moves it along, and a stop clears both.
void SetRecordIndicator(bool show) {
    PlaybackNotice& windows = PlaybackWindows();
    // The window in use is told in any case, the other one only when it is loaded. With CdgMode on
    // and show true, the CD+G window gets true and a loaded lyrics window gets false.
    if (CdgMode || windows.Loaded(KaraokeView::Cdg))
        windows.BlinkRecordIndicator(KaraokeView::Cdg, show && CdgMode);
    if (!CdgMode || windows.Loaded(KaraokeView::Lyrics))
        windows.BlinkRecordIndicator(KaraokeView::Lyrics, show && !CdgMode);
}

} // namespace canterel
