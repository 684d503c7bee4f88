#pragma once

#include <QSize>

class QWidget;

namespace canterel {

// Fixes the size of `window` (laid out by its layout) at `starting`, or larger where its texts in
// the current language and the machine's fonts need more: fonts differ between desktops, so the
// starting size is where the window begins, not a cap. Call it again after the captions change.
void FixSizeToText(QWidget& window, QSize starting);

} // namespace canterel
