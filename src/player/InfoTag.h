#pragma once

#include "engine/MP3Class.h"

#include <memory>

namespace canterel {

// The information of the playlist entry the user asked about, and that entry's row; the tag
// editor updates the row after saving.
extern std::unique_ptr<MP3Class> InfoTag;
extern qint16 InfoIndex;

} // namespace canterel
