#pragma once

#include "display/LyricLines.h"
#include "platform/gfx/Surface.h"

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace canterel {

// The pixels a line of text covers when drawn without smoothing: the glyphs themselves, or its
// outline (the line's cell-sized stamp at every offset of a grid). Worked out once for a line,
// font and grid, as runs along each row, so that a frame only fills them instead of rendering
// the text or blitting every stamp again.
class LineCover {
public:
    struct Key {
        QString text;
        QFont font;
        OutlineRange columns, rows; // the grid's offsets along x and along y
        // The glyphs, drawn with their cell's corner at `at` of an area the size of the surface
        // they go on, exactly as they would be drawn there; else stamps cut to the text cell.
        bool glyphs = false;
        QPoint at;
        QSize area;
        bool operator==(const Key&) const = default;
    };

    // A glyph cover renders its line on `scratch`, a surface the size of the whole area: the
    // caller keeps it from one line to the next, so that no line touches fresh memory for it.
    LineCover(Key key, platform::gfx::Surface& scratch);
    const Key& key() const { return key_; }
    // Fills the cover in `colour`, with the text cell's top-left corner (offset (0, 0) of the
    // grid) at (x, y), cut at the target's edges and, when given, where x reaches `right`.
    void paint(platform::gfx::Surface& target, int x, int y, QRgb colour,
               std::optional<int> right = std::nullopt) const;

private:
    Key key_;
    QPoint origin_;                                  // where the cell's corner lies in the mask
    std::vector<platform::gfx::Surface::Span> runs_; // relative to the mask's corner
};

} // namespace canterel
