#pragma once

// The end of a desktop session, as the program meets it: a signal that asks it to end
// (SIGTERM from a log-out, a shutdown or kill; SIGINT; SIGHUP) and the session manager's request
// to save.
namespace canterel {

// Ends the program as its close button does (Player::CloseApp), from the event loop: boxes open
// at the time are closed first, so that the end never waits for an answer, and what the end has
// to say goes to the standard error. Without a player the event loop just ends.
void EndOnSignal();

// The session manager's save request: the settings, the saved playlist and the windows' places
// are written as at the end; the program goes on.
void SaveSession();

} // namespace canterel
