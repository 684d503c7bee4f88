// A line's cover, filled, must be exactly what drawing the line leaves, or stamping the line at
// every offset of the outline grid, wherever the line stands and whatever is cut at the edges.
#include "display/LineCover.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace canterel {
namespace {

using platform::gfx::BlitRect;
using platform::gfx::Surface;

constexpr QRgb Key = 0x000001;
constexpr QRgb Outline = 0xffff00;

Surface Ground(int width, int height) {
    Surface ground(width, height);
    ground.setColorKey(Key);
    ground.fill(Key);
    return ground;
}

// One keyed stamp of the line blitted at every offset of the grid.
Surface Stamped(const QString& text, const QFont& font, OutlineRange columns, OutlineRange rows,
                int x, int y) {
    Surface target = Ground(200, 60);
    const QFontMetrics metrics(font);
    const int tw = metrics.horizontalAdvance(text), th = metrics.height();
    Surface stamp = Ground(tw, th);
    stamp.drawText(0, 0, text, font, Outline);
    for (int i = columns.first; i <= columns.last; ++i)
        for (int j = rows.first; j <= rows.last; ++j)
            target.bltClipped(BlitRect{x + i, y + j, x + i + tw, y + j + th}, stamp, {},
                              Surface::Blit::KeySource);
    return target;
}

TEST(LineCoverTest, OutlineCoversWhatEveryStampCovers) {
    QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    struct Case {
        const char* text;
        OutlineRange columns, rows;
        int x, y;
    };
    const Case cases[] = {
        {"Twinkle, little star", {3, 5}, {3, 5}, 10, 10},    // outline width 1
        {"Twinkle, little star", {2, 6}, {2, 6}, 10, 10},    // 2
        {"Ábc gjpqy WAV", {1, 7}, {1, 7}, 10, 10},           // 3
        {"Ábc gjpqy WAV", {0, 8}, {0, 8}, 10, 10},           // 4
        {"Ábc gjpqy WAV", {0, 0}, {0, 0}, 10, 10},           // wider than 4: the text's own place
        {"Ábc gjpqy WAV", {5, 8}, {0, 8}, 3, 10},            // the columns left of 8 left out
        {"over the left and top", {0, 8}, {0, 8}, -30, -12}, // cut at the edges
        {"over the right and bottom edges", {0, 8}, {0, 8}, 120, 40},
        {"l", {2, 6}, {2, 6}, 0, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        Surface filled = Ground(200, 60);
        Surface scratch;
        LineCover({text, font, c.columns, c.rows, false, {}, {}}, scratch)
            .paint(filled, c.x, c.y, Outline);
        EXPECT_EQ(filled.image(), Stamped(text, font, c.columns, c.rows, c.x, c.y).image())
            << c.text << " at " << c.x << "," << c.y;
    }
}

// Glyphs reaching out of their cell (italic overhangs, accents) are kept whole; what falls off
// the surface is cut.
TEST(LineCoverTest, GlyphsAreTheLineAsDrawn) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(26);
    QFont slanted = font;
    slanted.setItalic(true);
    struct Case {
        const char* text;
        const QFont& font;
        int x, y;
    };
    const Case cases[] = {
        {"Ábc gjpqy WAV, fjord", font, 10, 12},
        {"Ábc gjpqy WAV, fjord", slanted, 10, 12},
        {"fff", slanted, -5, -9},
        {"over the right and bottom edges", font, 90, 40},
    };
    Surface scratch; // one for every line, as the window keeps it
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        Surface filled = Ground(200, 60);
        LineCover({text, c.font, {0, 0}, {0, 0}, true, {c.x, c.y}, {200, 60}}, scratch)
            .paint(filled, c.x, c.y, Outline);
        Surface drawn = Ground(200, 60);
        drawn.drawText(c.x, c.y, text, c.font, Outline);
        EXPECT_EQ(filled.image(), drawn.image()) << c.text << " at " << c.x << "," << c.y;
    }
}

} // namespace
} // namespace canterel
