#pragma once

class QWidget;

namespace canterel {

// Keeps `window` above other windows (or not), leaving its position and size unchanged.
void SetWindowZOrder(QWidget* window, bool topmost);

} // namespace canterel
