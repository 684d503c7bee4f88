#pragma once

#include "platform/gfx/Surface.h"

#include <vector>

namespace canterel::platform::gfx {

// Giving a frame-sized picture's memory back to the system (some 8 MB at full HD) costs the
// thread that lets it go a millisecond or more, and far more while other threads are faulting
// pages in. The surfaces are let go on a worker instead; a copy still held elsewhere keeps its
// pixels, and its last holder frees them.
void ReleaseAside(std::vector<Surface> surfaces);

} // namespace canterel::platform::gfx
