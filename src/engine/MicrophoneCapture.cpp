/*
 * Opens and closes the one microphone capture and carries its buffers to the recorder and the
 * meter on the GUI thread. The capture's notice queues a delivery, which drains all that waits;
 * deliveryPosted, shared by both sides, keeps further notices from queuing more until that
 * delivery starts.
 */
#include "engine/MicrophoneCapture.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "engine/clsVolume.h"
#include "platform/audio/Capture.h"
#include "settings/ThemeClass.h"

#include <QCoreApplication>
#include <atomic>

namespace canterel {

bool WaveInOpen = false;

namespace audio = platform::audio;

namespace {

CaptureSink meterSink;
CaptureSink recorderSink;
std::atomic<bool> deliveryPosted{false};

// The capture's thread asks the GUI thread for one delivery at a time; it takes everything.
void PostDelivery() {
    QCoreApplication* application = QCoreApplication::instance();
    // The application is tested first: without one the flag stays clear, so a later notice can
    // still post.
    if (!application || deliveryPosted.exchange(true)) return;
    QMetaObject::invokeMethod(application, [] { DeliverCapturedBuffers(); }, Qt::QueuedConnection);
}

} // namespace

void StartWaveIn(qint32 rate, bool stereo) {
    if (WaveInOpen) return;
    // Set before opening, so the first buffer already finds its notice in place.
    audio::SetCaptureNotify(PostDelivery);
    QString error;
    WaveInOpen = audio::OpenCapture(rate, stereo ? 2 : 1, error);
    if (!WaveInOpen)
        CurrentDialogs().messageBox(nullptr, AppName, error, MessageIcon::Critical,
                                    MessageButtons::Ok);
}

void StopWaveIn() {
    if (!WaveInOpen) return;
    audio::CloseCapture();
    WaveInOpen = false;
}

void MuteMicro(bool mute) {
    if (Theme) UseVolumeMixer().SetCurrentMute(mute);
}

void SetMeterSink(CaptureSink sink) {
    meterSink = std::move(sink);
}

void SetRecorderSink(CaptureSink sink) {
    recorderSink = std::move(sink);
}

void DeliverCapturedBuffers() {
    // Cleared before the loop: a buffer that arrives after the last take can then post again,
    // instead of waiting for a delivery nobody asked for.
    deliveryPosted = false;
    audio::CapturedBuffer buffer;
    while (audio::TakeCapturedBuffer(buffer)) {
        if (recorderSink) recorderSink(buffer);
        // After StopWaveIn the meter gets nothing more, while the recorder still receives what was
        // waiting.
        if (meterSink && WaveInOpen) meterSink(buffer);
    }
}

} // namespace canterel
