#pragma once

// The playback-position clock: a 10 ms timer, living on what the windows name as its owner (the
// player), whose every tick stores the song's position and moves the karaoke window on.
namespace canterel {

// Seconds from the start of the song. Written by every tick; while the song shows lyrics the
// karaoke window's update replaces it with the position it displays, until the next tick.
extern double CurrentPosition;

// One tick of the clock.
void PositionTimerProc();

// Starts the clock; starting it while it runs restarts it, so there is only ever one.
void StartPositionClock();
// Stops the clock; CurrentPosition keeps its last value.
void StopPositionClock();
bool PositionClockRunning();

} // namespace canterel
