#include "engine/PositionClock.h"

#include "ui/Forms.h"
#include "display/Lyric.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "lyrics/LyricsModel.h"
#include "controls/MidiEq.h"
#include "player/Player.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace canterel {

double CurrentPosition = 0;

namespace {

constexpr int TickMs = 10;

// The clock lives on the player window and goes with it.
QPointer<QTimer>& clockTimer() {
    static QPointer<QTimer> timer;
    return timer;
}

QTimer& clock() {
    QPointer<QTimer>& timer = clockTimer();
    if (!timer) {
        timer = new QTimer(&form<Player>());
        timer->setObjectName(QStringLiteral("PositionClock"));
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(TickMs);
        QObject::connect(timer, &QTimer::timeout, timer, &PositionTimerProc);
    }
    return *timer;
}

// The song stream's position in seconds; 0 when the engine cannot tell it (a stale handle
// answers -1), so a failed query never shows as a time.
double StreamSeconds() {
    return std::max(0.0, GetAudioPosition());
}

} // namespace

void PositionTimerProc() {
    CurrentPosition = MidiMode ? form<MidiEq>().MidiTime() : StreamSeconds();
    if (LyricDisplayOn && Syllables.UpperBound() > 0) form<Lyric>().IsPlaying(CurrentPosition);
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
