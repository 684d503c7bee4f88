#include "engine/PositionClock.h"

#include "engine/MP3Class.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackNotice.h"
#include "engine/PlaybackState.h"
#include "lyrics/LyricsModel.h"
#include "engine/MidiPlayer.h"
#include "platform/audio/AudioEngine.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace canterel {

double CurrentPosition = 0;

namespace {

constexpr int TickMs = 10;

// The clock lives on the owner the windows name (the player) and goes with it; it follows a new
// owner, and without windows it lives on the application.
QPointer<QTimer>& clockTimer() {
    static QPointer<QTimer> timer;
    return timer;
}

QTimer& clock() {
    QObject* owner = PlaybackWindows().ClockOwner();
    if (!owner) owner = QCoreApplication::instance();
    QPointer<QTimer>& timer = clockTimer();
    if (!timer) {
        timer = new QTimer(owner);
        timer->setObjectName(QStringLiteral("PositionClock"));
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(TickMs);
        QObject::connect(timer, &QTimer::timeout, timer, &PositionTimerProc);
    } else if (timer->parent() != owner) {
        timer->setParent(owner);
    }
    return *timer;
}

// The song stream's position in seconds; 0 when the engine cannot tell it (a stale handle
// answers -1), so a failed query never shows as a time.
double StreamSeconds() {
    return std::max(0.0, GetAudioPosition());
}

// A long song's length is estimated when it opens and measured while it plays: the song's
// information and its playlist entries take the measure once it is there.
void FollowMeasuredLength() {
    if (MidiMode || Stream == 0 || !CurrentTag || !CurrentTag->LengthEstimated()) return;
    namespace audio = platform::audio;
    if (!audio::ChannelLengthMeasured(Stream)) return;
    CurrentTag->setLength(audio::BytesToSeconds(Stream, audio::ChannelLength(Stream)));
    PlaybackWindows().ShowSongLength(CurrentTag->Filename(), CurrentTag->Length());
}

} // namespace

void PositionTimerProc() {
    FollowMeasuredLength();
    CurrentPosition = MidiMode ? UseMidiPlayer().MidiTime() : StreamSeconds();
    if (LyricDisplayOn && Syllables.UpperBound() > 0) PlaybackWindows().IsPlaying(CurrentPosition);
}

void StartPositionClock() {
    clock().start();
}

void StopPositionClock() {
    if (QTimer* timer = clockTimer()) timer->stop();
}

bool PositionClockRunning() {
    const QTimer* timer = clockTimer();
    return timer != nullptr && timer->isActive();
}

} // namespace canterel
