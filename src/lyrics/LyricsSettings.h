#pragma once

#include <QFont>

namespace canterel {

// The karaoke font of the settings: name, size, bold, italic.
QFont KaraokeFont();

} // namespace canterel
