#pragma once

#include <functional>

// When the program's end may run. The end unloads every window but the player and deletes the
// menus; work that lets the window's events run midway (a loop over files or rows that lets the
// window answer, one pass of the events before more work) goes on with what it holds once the
// events have run. So the end never runs inside such work: an end asked meanwhile waits until the
// last of it has returned, and the work stops at its next turn.
namespace canterel {

// The program is to end: an end signal came, or the host asked for the end (the close button, a
// menu's Exit, the window manager's close) while work that lets events run was under way, and it
// waits for that work to return. Every such loop asks this at each turn and stops there.
bool EndAsked();
// The end came by an end signal: nothing asks the user any more.
bool EndSignalled();
// An end signal came.
void AskEndBySignal();
// No end asked, as at start; an end waiting for the work to return is dropped.
void ForgetEndAsked();

// Work that lets the window's events run midway, for as long as the object lives: one on the
// stack of each such loop or pass, and of each box's own loop (the end waiting for the work runs
// under no box, whose caller goes on with what it holds).
class EventsMidway {
public:
    EventsMidway();
    ~EventsMidway();
    EventsMidway(const EventsMidway&) = delete;
    EventsMidway& operator=(const EventsMidway&) = delete;

    // Such work is under way on the window's thread.
    static bool Running();
};

// One pass of the events waiting, inside work that goes on after it.
void LetEventsRun();

// The host's end, agreed to: EndAsked holds from here, and `end` runs from the event loop once
// no work that lets events run midway is under way (at its next turn when none is).
void AskEndOnceReturned(std::function<void()> end);

} // namespace canterel
