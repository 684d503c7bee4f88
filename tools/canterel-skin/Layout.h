/*
 * Holds the fixed geometry of the player window: its buttons, status lights, sliders and time
 * display, and its outline. The positions are plain constants, and buttonRegion and playerOutline
 * build regions from such numbers. Being inline, each constant is one object shared by the files
 * that include the header.
 */
#pragma once

#include "Paint.h"
#include "Shapes.h"

#include <QRect>
#include <array>

// Where things sit on the skinned windows, in their own pixels.
namespace canterel::skin::layout {

enum class Shape { Round, Capsule };

struct PlayerButton {
    QRect box; // also the rectangle repainted when the look changes
    Shape shape;
    Glyph glyph;
};

// Converts to the x, y, width and height that QRect takes. Right and bottom lie just past the last
// pixel: edges(7, 116, 29, 138) is 22 by 22, and its last column is 28.
inline QRect edges(int left, int top, int right, int bottom) {
    return {left, top, right - left, bottom - top};
}

// Buttons 1 to 15 in number order.
inline const std::array<PlayerButton, 15> PlayerButtons{{
    {edges(7, 116, 29, 138), Shape::Round, Glyph::Previous},
    {edges(37, 118, 58, 139), Shape::Round, Glyph::Play},
    {edges(67, 118, 88, 139), Shape::Round, Glyph::Pause},
    {edges(97, 118, 118, 139), Shape::Round, Glyph::Stop},
    {edges(128, 118, 147, 137), Shape::Round, Glyph::Next},
    {edges(163, 126, 177, 140), Shape::Round, Glyph::Speaker},
    {edges(284, 138, 311, 147), Shape::Capsule, Glyph::Dots},
    {edges(322, 125, 343, 140), Shape::Capsule, Glyph::Eject},
    {edges(230, 95, 253, 110), Shape::Capsule, Glyph::Sliders},
    {edges(255, 95, 279, 110), Shape::Capsule, Glyph::List},
    {edges(293, 95, 316, 110), Shape::Capsule, Glyph::Microphone},
    {edges(318, 95, 342, 110), Shape::Capsule, Glyph::Record},
    {edges(318, 70, 341, 85), Shape::Capsule, Glyph::Voice},
    {edges(318, 48, 341, 63), Shape::Capsule, Glyph::Editor},
    {edges(318, 27, 341, 42), Shape::Capsule, Glyph::Fullscreen},
}};

// Dividing by 2.0 keeps the half pixel: a capsule 15 high gets a radius of 7.5, where integer
// division would give 7.
inline QRegion buttonRegion(const PlayerButton& b) {
    return b.shape == Shape::Round ? ellipseRegion(b.box)
                                   : capsuleRegion(b.box, b.box.height() / 2.0);
}

// Status-light strip: its place on the player and its six cells (x offset, width).
inline const QPoint StatusStripAt{19, 72};
inline const QSize StatusStripSize{69, 10};
struct Cell {
    int x, width;
    Glyph glyph;
};
// The offsets count from StatusStripAt, so the cell at 33 starts at 19 + 33 = 52 on the player.
// The last cell ends at 60 + 9 = 69, the width of the strip.
inline const std::array<Cell, 6> StatusCells{{{0, 5, Glyph::Play},
                                              {9, 6, Glyph::Pause},
                                              {19, 6, Glyph::Stop},
                                              {33, 10, Glyph::Microphone},
                                              {49, 6, Glyph::Record},
                                              {60, 9, Glyph::Note}}};

// These four are given as x, y, width and height, unlike the button boxes above, which are given
// as edges.
inline const QRect VolumeBalls{184, 122, 81, 10};
inline const QRect ProgressSlider{7, 98, 207, 9};
inline const QRect VolumeSlider{183, 132, 83, 9};
inline const QRect TimeDisplay{222, 37, 71, 25};

// Player outline (353 x 150), in bands.
inline QRegion playerOutline(int shift = 0) {
    // A band is left, top, right and bottom, the last two exclusive. Each band starts on the row
    // where the one before it ends, so rows 0 to 149 are covered without a gap or an overlap.
    return bandsRegion({{4, 0, 348, 1},
                        {2, 1, 350, 2},
                        {1, 2, 351, 3},
                        {0, 3, 352, 6},
                        {0, 6, 353, 141},
                        {0, 141, 352, 143},
                        {1, 143, 351, 144},
                        {2, 144, 350, 145},
                        {3, 145, 349, 146},
                        {5, 146, 347, 147},
                        {10, 147, 342, 148},
                        {11, 148, 341, 149},
                        {13, 149, 339, 150}},
                       140, shift);
}

} // namespace canterel::skin::layout
