#pragma once

namespace canterel {

class ThemeClass;

// The playlist and player windows keep above other windows (or not) and the options menu ticks
// "On top", as `onTop` says.
void KeepWindowsOnTop(bool onTop);

// From now on the windows follow the "on top" setting of `theme` as it announces it.
void FollowOnTop(ThemeClass& theme);

} // namespace canterel
