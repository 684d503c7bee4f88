#pragma once

#include <QtGlobal>
#include <atomic>

namespace canterel::platform::audio {

// Where a channel stands in the mix, published by the thread that moves it (under the
// engine's render lock) and read by any thread without a lock, so the position clock and the
// GUI never wait on the audio path. Positions are in the channel's own frames (a tempo stream
// counts its source's); mix frames are those of MixRing.
//
// While a channel plays, its position is a straight line through an anchor (set where it
// starts, seeks or changes speed), so two readings never go back by a rounding; once the
// listener is past the last frame it made, its own position counts.
struct ClockMark {
    double anchorPosition = 0; // the channel's position at mix frame `anchorAt`
    quint64 anchorAt = 0;
    double speed = 0;    // channel frames per mix frame from the anchor on
    double position = 0; // the channel's position after its last mix frame `at`
    quint64 at = 0;
    double runPosition = 0; // where the current run started, shown until it is heard
    quint64 runStart = 0;   // the mix frame where that run starts
    quint64 endAt = 0;      // the mix frame where the channel ran out; 0 while it has not

    // A channel that stands still at `position`.
    static ClockMark still(double position) {
        return {position, 0, 0, position, 0, position, 0, 0};
    }
};

class PlaybackClock {
public:
    // Writer side (one thread at a time, under the render lock).
    void publish(const ClockMark& mark);
    const ClockMark& last() const { return last_; }

    // Reader side. `heard` is the mix frame the listener hears now (it may be negative at the
    // start of output); the channel's length bounds the result, and a looping channel wraps.
    double heardPosition(qint64 heard, double length, bool loops) const;
    // The straight line the channel runs on, neither bounded nor wrapped and drawn on before the
    // run's start: where a sound made at mix frame `heard` stands in the channel's time
    // (negative before the channel began).
    double linePosition(qint64 heard) const;
    // Whether the channel's own end has not been heard yet.
    bool sounding(qint64 heard) const;
    // Whether the channel ran out by itself (its data ended) and the listener has heard that.
    bool ranOut(qint64 heard) const;

private:
    ClockMark read() const;

    ClockMark last_;
    std::atomic<quint32> sequence_{0};
    std::atomic<double> anchorPosition_{0};
    std::atomic<quint64> anchorAt_{0};
    std::atomic<double> speed_{0};
    std::atomic<double> position_{0};
    std::atomic<quint64> at_{0};
    std::atomic<double> runPosition_{0};
    std::atomic<quint64> runStart_{0};
    std::atomic<quint64> endAt_{0};
};

} // namespace canterel::platform::audio
