#pragma once

#include "display/Transition.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

namespace canterel {

// Plays a transition one frame per timer firing, so the event loop (and the position clock with
// it) runs between frames; nothing here waits or runs a loop of its own.
class TransitionRunner : public QObject {
    Q_OBJECT
public:
    explicit TransitionRunner(QObject* parent = nullptr);

    // Starts `transition`; the first frame comes from the event loop at once. `show` presents
    // each frame that asks to be shown. Frames follow each other after frameInterval ms, or after
    // the effect's own pause where it has one. A transition already running is cancelled first.
    void Play(Transition transition, std::function<void()> show, int frameInterval);
    // The same for the transition `make` makes when the event loop first comes back, in a step
    // of its own: readying a full-screen transition's pictures is a frame's worth of work, which
    // would otherwise lengthen the step that asked for it or the first frame's. Nothing made
    // ends it as a transition without frames would (Finished).
    using Maker = std::function<std::optional<Transition>()>;
    void Play(Maker make, std::function<void()> show, int frameInterval);
    // Ends the running transition where it stands and releases its pictures.
    void Cancel();
    bool Running() const { return running_; }
    // The old picture and work surface of the last transition that ended, for the next one.
    TransitionScratch TakeScratch() { return std::move(scratch_); }
    bool HasScratch(const QSize& area) const { return FitsArea(scratch_, area); }
    int FramesShown() const { return frames_; }

signals:
    // The last frame was drawn (not sent on Cancel).
    void Finished();

private:
    void RunFrame();
    void Release();

    QTimer timer_;
    Maker make_;
    Transition transition_;
    TransitionScratch scratch_;
    std::function<void()> show_;
    int frameInterval_ = 10;
    int frames_ = 0;
    bool running_ = false;
};

} // namespace canterel
