#pragma once

namespace canterel {

// A karaoke window covers a whole monitor, and whether it was the CD+G window that went there.
extern bool FullScreen;
extern bool FullScreenIsCdg;

} // namespace canterel
