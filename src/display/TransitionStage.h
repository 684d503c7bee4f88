#pragma once

#include "platform/gfx/Surface.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>

namespace canterel {

using platform::gfx::BlitRect;
using platform::gfx::Surface;

// Pixels to whole pixels, halves to the even neighbour.
inline int Rnd(double value) { return static_cast<int>(std::nearbyint(value)); }
// The largest whole number not above the value.
inline int Int(double value) { return static_cast<int>(std::floor(value)); }
// A progress counter moves on: the sum is formed in double precision and kept in single.
inline float Advance(float counter, double by) { return static_cast<float>(double(counter) + by); }

// A rectangle an effect computes from its counters, with the clamps the effects put on its edges
// before a blit.
struct Area : BlitRect {
    Area(int l, int t, int r, int b) : BlitRect{l, t, r, b} {}
    Area& leftAtMostRight() { left = std::min(left, right); return *this; }
    Area& rightAtLeastLeft() { right = std::max(right, left); return *this; }
    Area& topAtMostBottom() { top = std::min(top, bottom); return *this; }
    Area& bottomAtLeastTop() { bottom = std::max(bottom, top); return *this; }
    Area& leftAtLeast(int v) { left = std::max(left, v); return *this; }
    Area& leftAtMost(int v) { left = std::min(left, v); return *this; }
    Area& topAtLeast(int v) { top = std::max(top, v); return *this; }
    Area& topAtMost(int v) { top = std::min(top, v); return *this; }
    Area& rightAtLeast(int v) { right = std::max(right, v); return *this; }
    Area& rightAtMost(int v) { right = std::min(right, v); return *this; }
    Area& bottomAtLeast(int v) { bottom = std::max(bottom, v); return *this; }
    Area& bottomAtMost(int v) { bottom = std::min(bottom, v); return *this; }
    // Edges into 0..w and 0..h, then left at most right and top at most bottom.
    Area& clip(int w, int h) {
        leftAtLeast(0).rightAtMost(w).leftAtMostRight();
        return topAtLeast(0).bottomAtMost(h).topAtMostBottom();
    }
};

// The whole of a surface as a rectangle.
inline BlitRect Whole(const Surface& surface) { return {0, 0, surface.width(), surface.height()}; }

// One blit of a transition. A rectangle computed from the counters that comes out all zero is
// empty and draws nothing (for the surface an all-zero rectangle would mean the whole of it); a
// refused blit leaves the destination as it was and the effect goes on.
void Blt(Surface& dest, const BlitRect& destRect, const Surface& source, const BlitRect& sourceRect);
// The whole source stretched over the whole destination.
void BltWhole(Surface& dest, const Surface& source);
// A rectangle of a picture copied to the same place.
inline void CopyInPlace(Surface& dest, const Surface& to, const BlitRect& r) { Blt(dest, r, to, r); }

// The pixels a transition moves per frame, from the drawing area and the speed.
struct TransitionSteps {
    double Step = 0;
    float StepX = 0;
    float StepY = 0;
};
TransitionSteps ComputeSteps(int width, int height, int speed);

// What the driver does after a frame has been drawn.
struct TransitionFrame {
    bool more = true; // the effect goes on with another frame
    bool show = true; // the frame is shown now (the window's lyrics over it, or the preview box)
    int pauseMs = 0;  // the effect's own pause before the next frame
};

// The pictures and numbers of one transition, in the karaoke window or in the preview box. The
// effects are written once over the area's size; what the box does its own way (whole-pixel
// counters, its own pauses and starting points) is asked of Preview. In the window Target is the
// window's background and Work is composed in drawing-area coordinates; in the preview Target is
// the box on screen (112 x 80).
struct TransitionStage {
    Surface To, From, Work;
    Surface* Target = nullptr;
    BlitRect DrawRect;         // where composed frames go in Target
    int W = 0, H = 0;          // size of the drawing area (the box in the preview)
    double Step = 0;           // pixels per frame, karaoke window only
    float StepX = 0, StepY = 0;
    int D = 0;                 // pause unit: 21 - Speed in the window, 11 - speed in the preview
    QString Detail;            // the direction name
    bool Preview = false;      // the preview box rather than the karaoke window
    float a = 0, b = 0;        // progress across and down

    // Work composed into Target at DrawRect.
    void Present() { Blt(*Target, DrawRect, Work, Whole(Work)); }
    // A counter moved on by the window's step, or by the box's own pixels.
    float Moved(float counter, double windowBy, double previewBy) const {
        return Advance(counter, Preview ? previewBy : windowBy);
    }
    // Moves a for the sideways directions (the first two), b for the others: by the window's
    // step, or by a pixel in the box.
    void MoveAlong(int dir, double acrossBy, double downBy) {
        if (dir < 2)
            a = Moved(a, acrossBy, 1);
        else
            b = Moved(b, downBy, 1);
    }
    // The window's diagonal step, `times` StepX across and StepY down, held at the area's edges.
    void MoveCorner(double times) {
        a = std::min(Advance(a, times * StepX), float(W));
        b = std::min(Advance(b, times * StepY), float(H));
    }
    // The box's diagonal step: 2 pixels across and `down` pixels down.
    void MoveBoxCorner(double down) {
        b = Advance(b, down);
        a += 2;
    }
    // The box's own pause after a frame; the window draws at its even rate.
    int Pause(int previewPause) const { return Preview ? previewPause : 0; }
};

// One frame per call; an empty plan draws no frame at all.
using TransitionPlan = std::function<TransitionFrame()>;

// Index of the direction among the effect's names, compared exactly; -1 when it is none of them.
inline int DirectionIndex(const QString& detail, const QStringList& names) {
    return static_cast<int>(names.indexOf(detail));
}

} // namespace canterel
