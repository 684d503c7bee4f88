#pragma once

#include <QRect>
#include <vector>

namespace canterel {

// Whether a window whose frame stands at `frame` can be got hold of on one of `screens` (their
// work areas, in the same pixels): a piece of its top, where it is taken to be dragged, lies on
// the screen, and it is no larger than that screen, so that its size grip can be brought onto
// it as well. A place out of reach is not kept for the next start: the window would come back
// where the user cannot get at it.
bool WithinReach(const QRect& frame, const std::vector<QRect>& screens);

// `frame` moved by as little as it takes to lie on `area`, and cut to the area's size where it is
// larger: a window's first place is where the user sees all of it.
QRect KeptOnArea(QRect frame, const QRect& area);

} // namespace canterel
