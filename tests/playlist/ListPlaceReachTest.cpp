// The playlist window's place is kept for the next start only where the user can get at it.
#include "playlist/UserList.h"

#include "core/Registry.h"
#include "player/PlayerPosition.h"
#include "support/ProgramFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace canterel {
namespace {

using ListPlaceReachTest = test::ProgramFixture;

TEST_F(ListPlaceReachTest, APlaceOutOfTheUsersReachIsNotKept) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString earlier = QStringLiteral("1500,3000,5670,3435");
    // QRect::right() is left + width - 1, so the second place keeps 101 columns on the screen,
    // while the third starts one pixel beyond both edges and shares none. The last overlaps the
    // screen yet exceeds it in width and height, so overlap alone does not get a place kept.
    const struct {
        const char* what;
        QRect place;
        bool kept;
    } cases[] = {
        {"on the screen", QRect(100, 200, 378, 229), true},
        {"partly past the right edge", QRect(screen.right() - 100, 200, 378, 229), true},
        {"past the bottom right corner",
         QRect(screen.bottomRight() + QPoint(1, 1), QSize(378, 229)), false},
        {"larger than the screen", QRect(0, 0, screen.width() + 300, screen.height() + 200), false},
    };
    for (const auto& c : cases) {
        // Set anew for each case, since a kept place overwrites it and a refused one must leave it
        // standing.
        SetRegValue(ProgramKey, UserListPositionValue, earlier);
        form<UserList>().setGeometry(c.place);
        // Taken while the window still has this geometry, as the unload ends it.
        const QString there = ListPositionText(form<UserList>());
        unload<UserList>();
        EXPECT_EQ(GetRegString(ProgramKey, UserListPositionValue).toStdString(),
                  (c.kept ? there : earlier).toStdString())
            << c.what;
    }
}

} // namespace
} // namespace canterel
