#pragma once

#include <QPixmap>

namespace canterel {

// The product logo, drawn at `size` pixels square: a microphone on a round badge.
QPixmap ProductLogo(int size);

} // namespace canterel
