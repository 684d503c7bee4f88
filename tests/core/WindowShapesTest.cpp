/*
 * Checks window outlines, hit regions and skin pictures against fixed numbers, and against each
 * other. Regions and pictures are loaded by number and type, by Skin value or by part name, then
 * compared by size, by bounding box or pixel by pixel. Agreement between them matters because
 * button looks are copied by box from one player picture to another, and the status strip is
 * painted onto the player's face. A further group covers the computed rounded region and its use
 * as a window mask.
 */
#include "ui/SkinPictures.h"
#include "ui/WindowShapes.h"

#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace canterel;

namespace {

// Right and bottom are exclusive here: edges(7, 116, 29, 138) is 22 by 22 pixels and its last
// column is 28. QRect's own right() would report that 28.
QRect edges(int left, int top, int right, int bottom) {
    return {left, top, right - left, bottom - top};
}

// The player's buttons 1 to 15 (their hit regions are RGN 121 to 135).
const QRect PlayerButtonBoxes[] = {
    edges(7, 116, 29, 138),    edges(37, 118, 58, 139),   edges(67, 118, 88, 139),
    edges(97, 118, 118, 139),  edges(128, 118, 147, 137), edges(163, 126, 177, 140),
    edges(284, 138, 311, 147), edges(322, 125, 343, 140), edges(230, 95, 253, 110),
    edges(255, 95, 279, 110),  edges(293, 95, 316, 110),  edges(318, 95, 342, 110),
    edges(318, 70, 341, 85),   edges(318, 48, 341, 63),   edges(318, 27, 341, 42)};

// Counts the pixels inside the region whose colours differ, and sets total to the number of pixels
// looked at, so callers can judge the share. total starts again from zero on each call. Both
// images must cover the whole region.
int differentPixels(const QImage& a, const QImage& b, const QRegion& where, int* total) {
    int differ = 0;
    *total = 0;
    for (const QRect& r : where) {
        // QRect's bottom() and right() are the last row and column inside, hence the <= in both
        // loops.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                ++*total;
                differ += a.pixel(x, y) != b.pixel(x, y);
            }
        }
    }
    return differ;
}

} // namespace

TEST(WindowShapes, RoundedRegionProbePoints) {
    const QRegion r = RoundedRegion(100, 50);
    // Points come in pairs on either side of the edge. The corners are not mirror images: the top
    // row starts at x = 4 but ends at 94, so 4 pixels are missing on the left and 5 on the right.
    const struct {
        int x, y;
        bool inside;
    } probes[] = {{3, 0, false},  {0, 2, false},  {4, 0, true},    {1, 2, true},
                  {95, 0, false}, {94, 0, true},  {99, 41, false}, {99, 42, false},
                  {99, 40, true}, {98, 42, true}, {86, 49, false}, {85, 49, true}};
    for (const auto& p : probes)
        EXPECT_EQ(r.contains(QPoint(p.x, p.y)), p.inside) << p.x << "," << p.y;
}

TEST(WindowShapes, RoundedRegionRemovesThePixelsRowByRow) {
    const int w = 100, h = 50;
    const QRegion r = RoundedRegion(w, h);
    // Counts the pixels from the left border to the first one inside the region. The n < w test
    // ends the loop on a row with nothing in it, which then gives w.
    auto missingLeft = [&](int y) {
        int n = 0;
        while (n < w && !r.contains(QPoint(n, y)))
            ++n;
        return n;
    };
    auto missingRight = [&](int y) {
        int n = 0;
        while (n < w && !r.contains(QPoint(w - 1 - n, y)))
            ++n;
        return n;
    };
    // Each list ends with 0, the first row that reaches the border, so a corner cut too far down
    // is noticed as well.
    const int topLeft[] = {4, 2, 1, 0}, topRight[] = {5, 3, 2, 1, 1, 1, 0};
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(missingLeft(y), topLeft[y]) << y;
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(missingRight(y), topRight[y]) << y;
    // Index k counts rows upwards from the bottom, so k = 0 is row 49. There 13 pixels are missing
    // on the left and 14 on the right, which makes x = 85 the last one inside, as the probe points
    // above expect.
    const int bottomLeft[] = {13, 11, 10, 5, 3, 2, 1, 0};
    const int bottomRight[] = {14, 12, 11, 6, 4, 3, 2, 1, 1, 0};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(missingLeft(h - 1 - k), bottomLeft[k]) << k;
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(missingRight(h - 1 - k), bottomRight[k]) << k;
}

TEST(WindowShapes, TinyWindowStillGetsAValidRegion) {
    // The window is smaller than its corners: the bottom row alone would lose 13 + 14 pixels out
    // of 6. The result may be empty, but it must not reach outside the window.
    const QRegion r = RoundedRegion(6, 4);
    EXPECT_TRUE(QRect(0, 0, 6, 4).contains(r.boundingRect()) || r.isEmpty());
}

TEST(WindowShapes, SetRoundedAndRectRegionMaskTheWindow) {
    QWidget window;
    window.resize(100, 50);
    SetRoundedRegion(&window);
    // The size comes from the widget itself, so it has to be resized before the call.
    EXPECT_EQ(window.mask(), RoundedRegion(100, 50));
    SetRectRegion(&window);
    EXPECT_EQ(window.mask(), QRegion(0, 0, 100, 50));
    // An empty region has to take away the rectangle set just before.
    SetWindowRegion(&window, QRegion());
    EXPECT_TRUE(window.mask().isEmpty());
}

TEST(WindowShapes, EveryNamedPictureLoadsAtItsSize) {
    const struct {
        const char* type;
        int id;
        QSize size;
    } pictures[] = {
        {"SKIN", 101, {353, 150}}, {"SKIN", 102, {353, 150}}, {"SKIN", 103, {353, 150}},
        {"SKIN", 104, {353, 150}}, {"SKIN", 105, {353, 206}}, {"SKIN", 106, {325, 143}},
        {"SKIN", 107, {323, 143}}, {"SKIN", 108, {325, 143}}, {"SKIN", 110, {17, 9}},
        {"SKIN", 111, {13, 8}},    {"SKIN", 112, {81, 20}},   {"SKIN", 113, {69, 15}},
        {"SKIN", 114, {69, 10}},   {"SKIN", 115, {69, 10}},
    };
    for (const auto& p : pictures) {
        const QImage image = LoadResPicture(p.id, QString::fromLatin1(p.type));
        // A failed load is caught here too, because a null QImage has the size 0 by 0.
        EXPECT_EQ(image.size(), p.size) << p.type << ' ' << p.id;
    }
    // The type is part of the key: number 105 is a 353 by 206 picture under SKIN and a different
    // one, at least 640 wide, under BACK.
    const QImage background = LoadResPicture(105, QStringLiteral("BACK"));
    EXPECT_FALSE(background.isNull());
    EXPECT_GE(background.width(), 640);
}

// The windows ask for the pictures by what they show; each name finds its own picture.
TEST(SkinPictures, EachNameLoadsItsPicture) {
    const struct {
        Skin picture;
        QSize size;
    } pictures[] = {
        {Skin::PlayerNormal, {353, 150}},   {Skin::PlayerLit, {353, 150}},
        {Skin::PlayerPressed, {353, 150}},  {Skin::Playlist, {353, 150}},
        {Skin::Controls, {353, 206}},       {Skin::VoicePanel, {325, 143}},
        {Skin::MidiChannels, {323, 143}},   {Skin::ToneAndEffects, {325, 143}},
        {Skin::HorizontalThumb, {17, 9}},   {Skin::VerticalThumb, {13, 8}},
        {Skin::VolumeBalls, {81, 20}},      {Skin::DisabledCells, {69, 15}},
        {Skin::StatusLightsOff, {69, 10}},  {Skin::StatusLightsOn, {69, 10}},
    };
    for (const auto& p : pictures) {
        // Both ways of getting a picture, LoadSkinPicture and SkinPicture, must agree on its size.
        EXPECT_EQ(LoadSkinPicture(p.picture).size(), p.size) << int(p.picture);
        EXPECT_EQ(SkinPicture(p.picture).size(), p.size) << int(p.picture);
    }
    // Sizes cannot tell these apart: the first pair are both 353 by 150 and the second pair both
    // 69 by 10. Comparing the images shows that two names do not lead to the same picture.
    EXPECT_NE(LoadSkinPicture(Skin::PlayerNormal), LoadSkinPicture(Skin::PlayerLit));
    EXPECT_NE(LoadSkinPicture(Skin::StatusLightsOff), LoadSkinPicture(Skin::StatusLightsOn));
    EXPECT_EQ(LoadSkinPicture(Skin::KaraokeBackground), LoadResPicture(105, QStringLiteral("BACK")));
    // An unknown part name gives a null picture.
    EXPECT_TRUE(SkinPart(QStringLiteral("no-such-part")).isNull());
}

TEST(WindowShapes, EveryControlPictureLoadsAtItsSize) {
    // Parts are found by a string at run time, so a misspelt or missing name shows up only when it
    // is loaded. Paired states, such as a button and its hot or pressed look, have the same size
    // here, so one can replace the other in place.
    const struct {
        const char* name;
        QSize size;
    } parts[] = {
        {"caption-close", {11, 10}},
        {"caption-close-hot", {11, 10}},
        {"caption-minimize", {11, 10}},
        {"caption-minimize-hot", {11, 10}},
        {"caption-ontop", {11, 10}},
        {"caption-ontop-hot", {11, 10}},
        {"list-scroll-up", {10, 12}},
        {"list-scroll-up-pressed", {10, 12}},
        {"list-scroll-down", {10, 12}},
        {"list-scroll-down-pressed", {10, 12}},
        {"list-scroll-thumb", {10, 13}},
        {"list-scroll-thumb-pressed", {10, 13}},
        {"list-scroll-track", {10, 9}},
        {"list-arrows", {40, 20}},
        {"list-arrows-lit", {40, 20}},
        {"player-progress-track", {207, 9}},
        {"player-volume-track", {83, 9}},
        {"controls-page-button", {62, 19}},
        {"controls-page-button-hot", {62, 19}},
        {"controls-menu-button", {35, 19}},
        {"controls-menu-button-hot", {35, 19}},
        {"voice-meter-off", {8, 63}},
        {"voice-meter-on", {8, 63}},
        {"led-off", {9, 9}},
        {"led-on", {9, 9}},
        {"midi-switch-on", {16, 10}},
        {"midi-switch-off", {16, 10}},
        {"midi-switch-out", {16, 10}},
        {"midi-instrument-on", {16, 10}},
        {"midi-instrument-off", {16, 10}},
        {"midi-thumb", {9, 12}},
        {"midi-thumb-disabled", {9, 12}},
        {"midi-balance-tick", {3, 10}},
        {"direction-strip", {400, 40}},
        {"pushbutton-focused", {12, 20}},
        {"pushbutton-normal", {12, 20}},
        {"pushbutton-hover", {12, 20}},
        {"pushbutton-pressed", {12, 20}},
        {"pushbutton-disabled", {12, 20}},
        {"spin-up", {20, 10}},
        {"spin-down-pressed", {20, 10}},
        {"spin-plus", {20, 10}},
        {"spin-minus-pressed", {20, 10}},
        {"karaoke-top-left", {25, 20}},
        {"karaoke-top-bar", {10, 20}},
        {"karaoke-top-logo", {67, 20}},
        {"cdg-top-logo", {67, 20}},
        {"karaoke-top-right", {20, 20}},
        {"karaoke-bottom-left", {15, 17}},
        {"karaoke-bottom-bar", {2, 17}},
        {"karaoke-sizer", {15, 17}},
        {"indicator-record", {49, 19}},
        {"indicator-voice", {83, 19}},
        {"cdg-plate", {246, 64}},
        {"preview-a", {112, 80}},
        {"preview-b", {112, 80}},
        {"app-icon-256", {256, 256}},
        {"tray-icon-16", {16, 16}},
    };
    for (const auto& p : parts)
        EXPECT_EQ(LoadSkinPart(QString::fromLatin1(p.name)).size(), p.size) << p.name;
}

TEST(WindowShapes, MissingResourcesGiveNothing) {
    EXPECT_TRUE(LoadRegionFromResource(999).isEmpty());
    EXPECT_TRUE(LoadResPicture(999, QStringLiteral("SKIN")).isNull());
    // Number 101 does exist under SKIN, so here the type alone makes the lookup fail; in the line
    // before it is the number.
    EXPECT_TRUE(LoadResPicture(101, QStringLiteral("NOPE")).isNull());
    EXPECT_TRUE(LoadSkinPart(QStringLiteral("nothing-of-that-name")).isNull());
}

TEST(WindowShapes, RegionsHaveTheirBoundingBoxes) {
    // Region 109 has the size of the player picture, 353 by 150, and region 111 that of the
    // controls picture, 353 by 206.
    EXPECT_EQ(LoadRegionFromResource(109).boundingRect(), QRect(0, 0, 353, 150));
    EXPECT_EQ(LoadRegionFromResource(111).boundingRect(), QRect(0, 0, 353, 206));
    EXPECT_EQ(LoadRegionFromResource(121).boundingRect(), edges(7, 116, 29, 138));
    // For the indicators and the plate only the size is compared, not where the region starts.
    EXPECT_EQ(LoadRegionFromResource(140).boundingRect().size(), QSize(49, 19));
    EXPECT_EQ(LoadRegionFromResource(141).boundingRect().size(), QSize(83, 19));
    EXPECT_EQ(LoadRegionFromResource(144).boundingRect().size(), QSize(246, 64));
    // A picture and the region that goes with it must have the same size, or the outline would cut
    // into the picture or show space beyond it.
    EXPECT_EQ(LoadSkinPart(QStringLiteral("indicator-record")).size(),
              LoadRegionFromResource(140).boundingRect().size());
}

TEST(WindowShapes, PlayerOutlineIsTheGivenBands) {
    QRegion expected;
    // Each band is a run of rows with the same left and right ends, and together they cover rows 0
    // to 149 without a gap. Row 0 runs from 4 to 348, which leaves out 4 pixels on the left and
    // 353 - 348 = 5 on the right, the same as the top row of RoundedRegion.
    const QRect bands[] = {
        edges(4, 0, 348, 1),     edges(2, 1, 350, 2),      edges(1, 2, 351, 3),
        edges(0, 3, 352, 6),     edges(0, 6, 353, 141),    edges(0, 141, 352, 143),
        edges(1, 143, 351, 144), edges(2, 144, 350, 145),  edges(3, 145, 349, 146),
        edges(5, 146, 347, 147), edges(10, 147, 342, 148), edges(11, 148, 341, 149),
        edges(13, 149, 339, 150)};
    for (const QRect& b : bands)
        expected += b;
    // Comparing whole regions finds holes and wrong corners that a bounding box would hide.
    EXPECT_EQ(LoadRegionFromResource(109), expected);
}

TEST(WindowShapes, LoadingARegionTwiceGivesTwoRegions) {
    QRegion first = LoadRegionFromResource(121);
    const QRegion second = LoadRegionFromResource(121);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first, second);
    // Taking away its own bounding box empties the first region. The second must keep its area, so
    // a caller may change what it was given without spoiling later loads.
    first -= first.boundingRect();
    EXPECT_TRUE(first.isEmpty());
    EXPECT_FALSE(second.isEmpty());
}

TEST(WindowShapes, PlayerButtonsLieInsideTheOutlineAndTheirDrawnButtons) {
    const QRegion outline = LoadRegionFromResource(109);
    const QImage normal = LoadResPicture(101, QStringLiteral("SKIN"));
    const QImage lit = LoadResPicture(102, QStringLiteral("SKIN"));
    const QImage pressed = LoadResPicture(103, QStringLiteral("SKIN"));
    QRegion all;
    for (int i = 0; i < 15; ++i) {
        // Button i + 1 has region 121 + i and box i in the table, so the three must stay in the
        // same order.
        const QRegion button = LoadRegionFromResource(121 + i);
        EXPECT_EQ(button.boundingRect(), PlayerButtonBoxes[i]) << "button " << i + 1;
        // The part of the button inside the outline equals the button itself, so no pixel of it
        // lies outside the window.
        EXPECT_EQ(outline.intersected(button), button) << "button " << i + 1;
        // The overlap is tested before the button joins the collected area; afterwards it would
        // overlap itself. A point can then belong to one button at most.
        EXPECT_FALSE(all.intersects(button)) << "button " << i + 1;
        all += button;
        int total = 0;
        const int differ = differentPixels(normal, lit, button, &total);
        // The share is compared in whole numbers: an area of 400 pixels needs at least 380 that
        // differ, which is 95 percent.
        EXPECT_GE(differ * 100, total * 95) << "button " << i + 1 << " is not drawn under its area";
        // The pressed look needs only 90 percent. The region is the same as in the call before, so
        // total has the same value whichever argument is worked out first.
        EXPECT_GE(differentPixels(normal, pressed, button, &total) * 100, total * 90)
            << "button " << i + 1;
    }
    // Looks are copied by bounding box, so outside the boxes the three pictures are one.
    QRegion boxes;
    for (const QRect& b : PlayerButtonBoxes)
        boxes += b;
    // The boxes are cut out, not the hit regions, because a copied box also brings along the
    // corners that lie outside its button.
    const QRegion rest = QRegion(0, 0, 353, 150) - boxes;
    int total = 0;
    // A single differing pixel here would not be updated when a button's look is copied, so none
    // is allowed.
    EXPECT_EQ(differentPixels(normal, lit, rest, &total), 0);
    EXPECT_EQ(differentPixels(normal, pressed, rest, &total), 0);
}

TEST(WindowShapes, StatusLightsChangeOnlyInsideTheirCells) {
    const QImage off = LoadResPicture(114, QStringLiteral("SKIN"));
    const QImage on = LoadResPicture(115, QStringLiteral("SKIN"));
    // Cells are given by start and width and are 10 rows high. The first covers columns 0 to 4 and
    // the second 9 to 14, so columns 5 to 8 are a gap.
    const struct { int x, width; } cells[] = {{0, 5}, {9, 6}, {19, 6}, {33, 10}, {49, 6}, {60, 9}};
    QRegion lit;
    int total = 0;
    for (const auto& c : cells) {
        const QRegion cell(c.x, 0, c.width, 10);
        EXPECT_GT(differentPixels(off, on, cell, &total), total / 5) << "cell at " << c.x;
        lit += cell;
    }
    // Whatever lies between the cells must be the same in both strips, so a light can be switched
    // by copying its cell alone.
    EXPECT_EQ(differentPixels(off, on, QRegion(0, 0, 69, 10) - lit, &total), 0);
}

TEST(WindowShapes, DirectionIconsUseMagentaAsTransparent) {
    const QImage strip = LoadSkinPart(QStringLiteral("direction-strip"));
    ASSERT_FALSE(strip.isNull());
    // The 400 by 40 strip holds two rows of 20 icons, each 20 by 20. Icon n starts at x = 20 * n,
    // and its second row at y = 20.
    for (int n = 0; n < 20; ++n) {
        // The top left pixel of each icon must be exactly magenta; a slightly different shade
        // would be drawn as part of the icon.
        EXPECT_EQ(strip.pixelColor(20 * n, 0), QColor(255, 0, 255)) << n;
        EXPECT_EQ(strip.pixelColor(20 * n, 20), QColor(255, 0, 255)) << n;
        for (int row = 0; row < 2; ++row) {
            int drawn = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    drawn += strip.pixelColor(20 * n + x, 20 * row + y) != QColor(255, 0, 255);
            // More than 30 of the 400 pixels must have another colour, so an empty cell does not
            // pass.
            EXPECT_GT(drawn, 30) << "icon " << n << " row " << row;
        }
    }
}

TEST(WindowShapes, StatusStripBlendsIntoThePlayerFace) {
    const QImage player = LoadResPicture(101, QStringLiteral("SKIN"));
    const QImage off = LoadResPicture(114, QStringLiteral("SKIN"));
    // Between the cells the strip shows exactly the face it is painted onto at (19, 72).
    const int gaps[][2] = {{5, 9}, {15, 19}, {25, 33}, {43, 49}, {55, 60}};
    // Strip pixel (5, 0) is compared with face pixel (24, 72). If the strip is placed elsewhere,
    // both offsets have to change with it.
    for (const auto& gap : gaps)
        for (int x = gap[0]; x < gap[1]; ++x)
            for (int y = 0; y < 10; ++y)
                EXPECT_EQ(off.pixel(x, y), player.pixel(19 + x, 72 + y)) << x << "," << y;
}

TEST(WindowShapes, PicturesAreDecodedWithoutATemporaryFile) {
    const QString leftover = QDir::temp().filePath(QStringLiteral("resjpg.tmp"));
    // A file left by an earlier run would fail the last check, so it is removed before the picture
    // is loaded.
    QFile::remove(leftover);
    EXPECT_FALSE(LoadResPicture(105, QStringLiteral("BACK")).isNull());
    EXPECT_FALSE(QFile::exists(leftover));
}
