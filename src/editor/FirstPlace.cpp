#include "editor/FirstPlace.h"

#include <algorithm>
#include <tuple>

namespace canterel {
namespace {

// What makes one place worse than another, in this order: the player's buttons it covers, how
// much of the player, how much of the other windows, how much smaller than wanted it is, how far
// from the player.
using Cost = std::tuple<int, qint64, qint64, qint64, qint64>;

qint64 areaOf(const QRect& rect) {
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

qint64 squaredDistance(QPoint a, QPoint b) {
    const qint64 dx = a.x() - b.x(), dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

// A length between the least and the most, as near `wanted` as `room` allows.
int fitted(int wanted, int room, int least) {
    return std::max(least, std::min(wanted, room));
}

// The sizes worth trying: as wanted, as large as each side of each of `blocks` allows, the
// least.
std::vector<QSize> sizesToTry(QSize wanted, QSize minimum, const QRect& area,
                              const std::vector<QRect>& blocks) {
    const QSize most(fitted(wanted.width(), area.width(), minimum.width()),
                     fitted(wanted.height(), area.height(), minimum.height()));
    std::vector<QSize> sizes{most, minimum};
    for (const QRect& block : blocks) {
        const int left = block.left() - area.left(), right = area.right() - block.right();
        const int above = block.top() - area.top(), below = area.bottom() - block.bottom();
        for (const int width : {left, right})
            sizes.emplace_back(fitted(most.width(), width, minimum.width()), most.height());
        for (const int height : {above, below})
            sizes.emplace_back(most.width(), fitted(most.height(), height, minimum.height()));
    }
    return sizes;
}

// The lefts (or tops) worth trying for a length `size`: at the area's edges and middle, beside
// and in line with the player and each button, each kept on the area where it fits.
std::vector<int> startsToTry(int size, int areaStart, int areaEnd,
                             const std::vector<std::pair<int, int>>& spans) {
    std::vector<int> starts{areaStart, areaEnd - size + 1, (areaStart + areaEnd + 1 - size) / 2};
    for (const auto& [start, end] : spans) {
        starts.push_back(start - size);
        starts.push_back(end + 1);
        starts.push_back(start);
    }
    for (int& start : starts)
        start = size > areaEnd - areaStart + 1 ? areaStart
                                               : std::clamp(start, areaStart, areaEnd - size + 1);
    return starts;
}

} // namespace

QMargins FrameAllowance(int menuLine) {
    return QMargins(menuLine / 4, 2 * menuLine, menuLine / 4, menuLine / 2);
}

QRect FirstPlace(QSize wanted, QSize minimum, const QRect& area, const QRect& player,
                 const std::vector<QRect>& buttons, const std::vector<QRect>& others) {
    std::vector<QRect> keepClear = buttons;
    keepClear.insert(keepClear.end(), others.begin(), others.end());
    // The sides of the player and of all the windows together leave room of their own.
    std::vector<QRect> blocks;
    if (!player.isEmpty()) {
        keepClear.push_back(player);
        QRect all = player;
        for (const QRect& other : others)
            all |= other;
        blocks = {player, all};
    }
    std::vector<std::pair<int, int>> across, down;
    for (const QRect& rect : keepClear) {
        across.emplace_back(rect.left(), rect.right());
        down.emplace_back(rect.top(), rect.bottom());
    }
    const QPoint centre = player.isEmpty() ? area.center() : player.center();
    const qint64 wantedArea = areaOf(QRect(QPoint(), wanted));
    QRect best;
    Cost bestCost;
    for (const QSize size : sizesToTry(wanted, minimum, area, blocks)) {
        for (const int x : startsToTry(size.width(), area.left(), area.right(), across)) {
            for (const int y : startsToTry(size.height(), area.top(), area.bottom(), down)) {
                const QRect place(QPoint(x, y), size);
                const int covered =
                    int(std::count_if(buttons.begin(), buttons.end(),
                                      [&](const QRect& b) { return b.intersects(place); }));
                qint64 overOthers = 0;
                for (const QRect& other : others)
                    overOthers += areaOf(place.intersected(other));
                const Cost cost{covered, areaOf(place.intersected(player)), overOthers,
                                wantedArea - areaOf(place),
                                squaredDistance(place.center(), centre)};
                if (best.isNull() || cost < bestCost) {
                    best = place;
                    bestCost = cost;
                }
            }
        }
    }
    return best;
}

} // namespace canterel
