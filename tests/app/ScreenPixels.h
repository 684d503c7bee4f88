#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace canterel::test {

// What the X server `display` (":N") shows in `area` of its screen, as the server has it: what
// a user sees there, whichever windows are stacked over it. Null when the server cannot be
// reached or the area is not on its screen.
QImage ScreenPixels(const QString& display, const QRect& area);

} // namespace canterel::test
