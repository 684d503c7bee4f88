#pragma once

#include "platform/audio/CaptureRing.h"

#include <QtGlobal>
#include <functional>

// The one capture of the microphone, shared by the level meter and the recorder: started by the
// microphone switch, restarted by the recorder in the format of each take. Its whole buffers
// reach the GUI thread in order and go to the meter and to the recorder.
namespace canterel {

// The capture is open and running.
extern bool WaveInOpen;

// Starts the capture at `rate` Hz, stereo or mono, unless it runs (a running capture keeps its
// format). A capture that cannot be opened shows a message with the reason.
void StartWaveIn(qint32 rate, bool stereo);
void StopWaveIn();

// Mutes (true) or unmutes the mixer line bound to the recording input, the monitor of the
// microphone; nothing without settings.
void MuteMicro(bool mute);

// Where the captured buffers go, on the GUI thread: the recorder's from the program's start, the
// meter's while the controls window exists.
using CaptureSink = std::function<void(const platform::audio::CapturedBuffer&)>;
void SetMeterSink(CaptureSink sink);
void SetRecorderSink(CaptureSink sink);

// Hands every whole buffer waiting to the recorder and the meter, oldest first. Runs on the GUI
// thread after each hand-over of the capture; the recorder calls it to keep what is in flight.
void DeliverCapturedBuffers();

} // namespace canterel
