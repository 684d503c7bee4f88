// Where the editor first stands beside the player, on screens large and small, at 100 % and at
// 200 % (in the toolkit's pixels, as the program sees a scaled desktop).
#include "editor/FirstPlace.h"

#include "player/FirstStartPlace.h"
#include "ui/WindowShapes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace canterel {
namespace {

const QSize PlayerSize(353, 150);
// The editor's frame: as large as its texts want, and its least size with a title bar.
const QSize Wanted(808, 600);
const QSize Least(575, 356);

// The playlist under the player and the karaoke window left of it at a first start.
constexpr int ListHeight = 200;
constexpr int KaraokeWidth = 376;

// The player's skin buttons, its caption buttons and its two sliders, in its own pixels.
std::vector<QRect> Controls() {
    std::vector<QRect> controls;
    for (int id = 1; id <= 15; ++id)
        controls.push_back(LoadRegionFromResource(120 + id).boundingRect());
    for (const QRect& control :
         {QRect(304, 6, 11, 10), QRect(319, 6, 11, 10), QRect(333, 6, 11, 10), QRect(7, 98, 207, 9),
          QRect(183, 132, 83, 9)})
        controls.push_back(control);
    return controls;
}

// The player where a first start puts it on a screen whose work area is `area`.
QRect FirstPlayerPlace(const QRect& area, const QRect& screen) {
    const FirstStartGroup group{PlayerSize, Controls(), ListHeight, KaraokeWidth, Least};
    return QRect(PlayerFirstPlace(screen, area, group), PlayerSize);
}
QRect FirstPlayerPlace(const QRect& screen) {
    return FirstPlayerPlace(screen, screen);
}

// The player's controls on the screen.
std::vector<QRect> Buttons(const QRect& player) {
    std::vector<QRect> buttons;
    for (const QRect& control : Controls())
        buttons.push_back(control.translated(player.topLeft()));
    return buttons;
}

QRect onPlayerClose(const QRect& player) {
    return QRect(333, 6, 11, 10).translated(player.topLeft());
}

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// The windows of a first start stand on the work area, the player where a first start puts it
// wherever the screen has room for it (centred, 188 pixels right of the middle), and the editor
// opened then finds a place clear of the player's controls.
TEST(FirstPlaceTest, BesideThePlayerOnTheWorkAreaAndClearOfItsButtons) {
    const struct {
        const char* screen;
        QRect area;
        bool roomBeside; // the editor stands clear of the whole player at its wanted size
        bool centred;    // the player stands where the screen's middle puts it
        QRect whole;     // the screen, where it is more than the work area
    } cases[] = {
        {"1920x1080", QRect(0, 0, 1920, 1080), true, true, {}},
        {"1920x1080 with a panel at the top", QRect(0, 32, 1920, 1048), true, true,
         QRect(0, 0, 1920, 1080)},
        {"3840x2160 at 200 %", QRect(0, 0, 1920, 1080), true, true, {}},
        {"a second screen right of the first", QRect(1920, 0, 1920, 1080), true, true, {}},
        {"1366x768", QRect(0, 0, 1366, 768), false, true, {}},
        {"1280x720", QRect(0, 0, 1280, 720), false, true, {}},
        {"1024x768", QRect(0, 0, 1024, 768), false, true, {}},
        {"1920x1080 at 200 %", QRect(0, 0, 960, 540), false, false, {}},
        {"1920x1080 at 200 % with a panel at the bottom", QRect(0, 0, 960, 508), false, false,
         QRect(0, 0, 960, 540)},
        {"1600x1200 at 200 %", QRect(0, 0, 800, 600), false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const QRect screen = c.whole.isNull() ? c.area : c.whole;
        const QRect player = FirstPlayerPlace(c.area, screen);
        const QRect list(player.bottomLeft() + QPoint(0, 1), QSize(player.width(), ListHeight));
        const QRect karaoke(player.topLeft() - QPoint(KaraokeWidth, 0),
                            QSize(KaraokeWidth, player.height() + ListHeight));
        SCOPED_TRACE("the player at " + Text(player));
        for (const QRect& window : {player, list, karaoke})
            EXPECT_TRUE(c.area.contains(window)) << Text(window) << " on " << Text(c.area);
        const QPoint middle((screen.width() - PlayerSize.width()) / 2 + 188,
                            (screen.height() - PlayerSize.height()) / 2);
        EXPECT_EQ(player.topLeft() == screen.topLeft() + middle, c.centred);
        const std::vector<QRect> buttons = Buttons(player);
        const QRect place = FirstPlace(Wanted, Least, c.area, player, buttons);
        SCOPED_TRACE(Text(place));
        EXPECT_TRUE(c.area.contains(place)) << "on the work area " << Text(c.area);
        EXPECT_GE(place.width(), Least.width());
        EXPECT_GE(place.height(), Least.height());
        for (const QRect& button : buttons)
            EXPECT_FALSE(place.intersects(button)) << "over the button at " << Text(button);
        if (c.roomBeside) {
            EXPECT_FALSE(place.intersects(player));
            EXPECT_EQ(place.size(), Wanted);
        }
    }
}

// Where even the least editor cannot stand clear of every button, it covers as few as any place
// of the area would, and stays on the area.
TEST(FirstPlaceTest, OnAScreenTooSmallItCoversAsFewButtonsAsItCan) {
    const struct {
        const char* screen;
        QRect area;
    } cases[] = {
        {"1600x1200 at 200 %", QRect(0, 0, 800, 600)},
        {"1920x1080 at 200 %", QRect(0, 0, 960, 540)},
        {"1280x960 at 200 %", QRect(0, 0, 640, 480)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const QRect player = FirstPlayerPlace(c.area);
        const std::vector<QRect> buttons = Buttons(player);
        const auto covered = [&](const QRect& place) {
            return std::count_if(buttons.begin(), buttons.end(),
                                 [&](const QRect& b) { return b.intersects(place); });
        };
        // A larger window covers what the least one at its corner does, and more.
        qsizetype fewest = qsizetype(buttons.size());
        for (int x = c.area.left(); x + Least.width() <= c.area.right() + 1; ++x)
            for (int y = c.area.top(); y + Least.height() <= c.area.bottom() + 1; ++y)
                fewest = std::min(fewest, qsizetype(covered(QRect(QPoint(x, y), Least))));
        const QRect place = FirstPlace(Wanted, Least, c.area, player, buttons);
        EXPECT_TRUE(c.area.contains(place)) << Text(place);
        EXPECT_GE(place.width(), Least.width());
        EXPECT_GE(place.height(), Least.height());
        EXPECT_EQ(covered(place), fewest) << Text(place);
        EXPECT_FALSE(place.intersects(onPlayerClose(player))) << "the close button stays free";
    }
}

// The karaoke window left of the player and the playlist under it, as a first start with a song
// shows them: the editor leaves them in sight where the screen has room for it beside them all,
// smaller than it would be if it can stand whole nowhere.
TEST(FirstPlaceTest, TheKaraokeWindowAndThePlaylistStayInSightWhereThereIsRoom) {
    const QRect area(0, 0, 1920, 1080);
    const QRect player = FirstPlayerPlace(area);
    const std::vector<QRect> others{QRect(595, 465, 376, 350), QRect(971, 615, 353, 200)};
    const QRect place = FirstPlace(Wanted, Least, area, player, Buttons(player), others);
    SCOPED_TRACE(Text(place));
    EXPECT_TRUE(area.contains(place));
    EXPECT_FALSE(place.intersects(player));
    for (const QRect& other : others)
        EXPECT_FALSE(place.intersects(other)) << Text(other);
    EXPECT_GE(place.width(), Least.width());
    EXPECT_GE(place.height(), Least.height());

    const QRect whole(0, 0, 1280, 720);
    const QRect smaller = FirstPlayerPlace(whole);
    const QRect over =
        FirstPlace(Wanted, Least, whole, smaller, Buttons(smaller), {QRect(0, 0, 1280, 720)});
    EXPECT_FALSE(over.intersects(smaller)) << "a window over the whole screen is covered";
}

TEST(FirstPlaceTest, WithoutAPlayerInTheMiddleOfTheArea) {
    const QRect area(0, 0, 1920, 1080);
    EXPECT_EQ(FirstPlace(Wanted, Least, area, QRect(), {}), QRect(QPoint(556, 240), Wanted));
    EXPECT_EQ(FirstPlace(Wanted, Least, QRect(0, 0, 500, 300), QRect(), {}), QRect(0, 0, 575, 356))
        << "a screen smaller than the least size: its corner";
}

} // namespace
} // namespace canterel
