// Where the editor first stands beside the player, on screens large and small, at 100 % and at
// 200 % (in the toolkit's pixels, as the program sees a scaled desktop).
#include "editor/FirstPlace.h"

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

// The player where a first start puts it: a little right of the screen's middle.
QRect FirstPlayerPlace(const QRect& screen) {
    return QRect(screen.left() + (screen.width() - PlayerSize.width()) / 2 + 188,
                 screen.top() + (screen.height() - PlayerSize.height()) / 2, PlayerSize.width(),
                 PlayerSize.height());
}

// The player's skin buttons, its caption buttons and its two sliders, on the screen.
std::vector<QRect> Buttons(const QRect& player) {
    std::vector<QRect> buttons;
    for (int id = 1; id <= 15; ++id)
        buttons.push_back(
            LoadRegionFromResource(120 + id).boundingRect().translated(player.topLeft()));
    for (const QRect& control :
         {QRect(304, 6, 11, 10), QRect(319, 6, 11, 10), QRect(333, 6, 11, 10), QRect(7, 98, 207, 9),
          QRect(183, 132, 83, 9)})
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

TEST(FirstPlaceTest, BesideThePlayerOnTheWorkAreaAndClearOfItsButtons) {
    const struct {
        const char* screen;
        QRect area;
        bool roomBeside; // the editor stands clear of the whole player at its wanted size
    } cases[] = {
        {"1920x1080", QRect(0, 0, 1920, 1080), true},
        {"1920x1080 with a panel at the top", QRect(0, 32, 1920, 1048), true},
        {"3840x2160 at 200 %", QRect(0, 0, 1920, 1080), true},
        {"a second screen right of the first", QRect(1920, 0, 1920, 1080), true},
        {"1366x768", QRect(0, 0, 1366, 768), false},
        {"1280x720", QRect(0, 0, 1280, 720), false},
        {"1024x768", QRect(0, 0, 1024, 768), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const QRect player = FirstPlayerPlace(c.area);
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
