#pragma once

#include "platform/audio/CaptureRing.h"

#include <QString>

// The voice recorder: while the song plays it writes what the microphone captures into a take
// file beside the song's voice file, and when the recording stops it lays the take into the
// voice file at the song time where it began (VoiceFile.h), or throws it away.
namespace canterel {

// The capture format the settings ask for: "rec quality" (11025, 22050 or 44100 Hz) and "rec
// mode" (1 mono, else stereo).
struct CaptureFormat {
    qint32 rate = 22050;
    bool stereo = true;
};
CaptureFormat SettingsCaptureFormat();

// The recorder takes the captured buffers (a take is being written).
extern bool RecorderOpen;

namespace modRecord {
// Begins a new take when the song plays (a take still open is merged first); otherwise only
// closes what was open. The text is not used.
void StartRecord(const QString& unused = QString());
// Ends the take: thrown away with `discard` (and the recording display reset), else merged into
// the voice file. A take that cannot be merged stays beside the voice file, with one message.
void StopRecord(bool discard);
} // namespace modRecord

// Puts the recorder's sink in place for the captured buffers; the controls window calls it when
// it loads.
void HookRecordWindow();
// One captured buffer, in order.
void RecordBuffersDone(const platform::audio::CapturedBuffer& buffer);

// Closes the take and the capture without merging or a message (a reset of the playback state).
void ResetRecorder();

// The song time (seconds) heard at an output mix frame: the song stream's, the MIDI song's, or 0.
double SongTimeAt(double heardFrame);

} // namespace canterel
