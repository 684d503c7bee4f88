#pragma once

namespace canterel {

// The controls window as the playback core reaches it: a plain interface, so that no playback
// code includes a window. The window puts itself in place while it exists; without it there is
// nothing to show (a window made later starts neutral).
class ControlsNotice {
public:
    virtual ~ControlsNotice() = default;
    // The voice panel's vocal remover shows off.
    virtual void ResetRemover() = 0;
    // The voice panel's SYNC thumb back to its middle; the offset in use stays.
    virtual void ZeroSync() = 0;
};

// The window puts itself in place when it is made and takes itself away when it goes; taking
// away a window that is not in place changes nothing.
void PutControlsWindow(ControlsNotice* window);
void TakeAwayControlsWindow(ControlsNotice* window);

// Tells the controls window, when it exists.
void TellControlsWindow(void (ControlsNotice::*notice)());

} // namespace canterel
