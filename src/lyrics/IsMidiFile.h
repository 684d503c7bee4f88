#pragma once

#include <QString>

namespace canterel {

// True when the path is not empty and the file's first four bytes are "MThd". A file that
// cannot be opened or is shorter than four bytes is not a MIDI file.
bool IsMidiFile(const QString& path);

} // namespace canterel
