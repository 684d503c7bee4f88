#pragma once

class QDialog;

namespace canterel {

// A box's own loop (exec): the window's events run under it, and an end asked meanwhile waits
// until it has returned (EventsMidway), since the box's caller goes on with what it holds. The
// box's result.
int RunModal(QDialog& box);

} // namespace canterel
