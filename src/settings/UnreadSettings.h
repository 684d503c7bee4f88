#pragma once

#include <QString>

namespace canterel {

// What the user is told at start-up when a settings file was there but was not read: each file,
// why, and what became of it (left in its place and not written over, or moved aside). Each is
// told once; "" when every settings file read since the last report was read whole, or none was
// there.
QString UnreadSettingsReport();

} // namespace canterel
