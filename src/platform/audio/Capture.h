#pragma once

#include "platform/audio/AudioTypes.h"
#include "platform/audio/CaptureRing.h"

#include <QString>
#include <functional>

// Capture of the singer's voice: one input, 16-bit, whose whole buffers reach the GUI thread
// in order, each stamped with the output mix frame heard when it was sung. Calls come from the
// GUI thread.
namespace canterel::platform::audio {

enum class CaptureChoice {
    Default, // the default recording device of the sound card (silence on the null and the
             // manual output)
    Null,    // silence in real time
    Wav,     // a file sung in song time (for tests and measurements)
};

// Where the next capture comes from. With the manual output device every capture is stepped by
// AdvanceOutput instead of running in real time, and the sound card is never opened.
struct CaptureSource {
    CaptureChoice choice = CaptureChoice::Default;
    QString wavPath;      // Wav: a 16-bit PCM mono or stereo WAV file
    double inLatency = 0; // Null, Wav: seconds from singing until the frame is handed over
    // Wav: the song time (seconds) heard at an output mix frame; negative while no song plays.
    // The frame sung at mix frame h is the file's frame at songTime(h). Called on the capture's
    // thread (or the caller's of AdvanceOutput).
    std::function<double(double heardFrame)> songTime;
};
void SetCaptureSource(CaptureSource source);

// Opens and starts the capture at `rate` Hz with 1 or 2 channels (closing any earlier one);
// false with the reason in `error` when it cannot run.
bool OpenCapture(int rate, int channels, QString& error);
void CloseCapture();
bool CaptureRunning();

// The oldest whole buffer not taken yet; false when none waits.
bool TakeCapturedBuffer(CapturedBuffer& buffer);

// Called (on the capture's thread) each time whole buffers were handed over; the callee posts
// to the GUI thread and takes them there. Kept across captures.
void SetCaptureNotify(std::function<void()> notify);

struct CaptureReport {
    bool soundCard = false;      // captured from a sound card
    double latency = 0;          // seconds from singing until the frame is handed over
    quint64 framesCaptured = 0;  // since the capture opened
    quint64 framesDropped = 0;   // lost because the GUI thread did not take them in time
};
CaptureReport GetCaptureReport();

// The output mix frame being heard now (OutputRate frames since the output opened).
qint64 HeardOutputFrame();

} // namespace canterel::platform::audio
