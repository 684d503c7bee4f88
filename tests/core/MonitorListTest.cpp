/*
 * Checks the list that BuildMonitorList fills, from the platform's screens or from given
 * rectangles, and how MonitorArea turns a monitor's name back into its rectangle, with the primary
 * monitor's area for a name not on the list.
 */
#include "core/MonitorList.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace canterel {
namespace {

TEST(MonitorList, OneScreenFromThePlatform) {
    BuildMonitorList();
    ASSERT_EQ(MonitorList.size(), QGuiApplication::screens().size() + 1);
    // Entry 0 has no name, so monitor n stands at index n and the list is one longer than the
    // screens.
    EXPECT_TRUE(MonitorList[0].Name.isEmpty());
    EXPECT_EQ(MonitorList[1].Name, QStringLiteral("Monitor 1 (primary)"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(MonitorList[1].Right - MonitorList[1].Left, screen.width());
    EXPECT_EQ(MonitorArea(QStringLiteral("Monitor 1 (primary)")), screen);
}

TEST(MonitorList, NamesAndAreas) {
    BuildMonitorList({{QRect(0, 0, 1280, 1024), false},
                      {QRect(1280, 0, 1920, 1080), true},
                      {QRect(-800, -600, 800, 600), false}});
    ASSERT_EQ(MonitorList.size(), 4u);
    EXPECT_EQ(MonitorList[1].Name, QStringLiteral("Monitor 1  (1280x1024)"));
    EXPECT_EQ(MonitorList[2].Name, QStringLiteral("Monitor 2 (primary)"));
    EXPECT_EQ(MonitorList[3].Name, QStringLiteral("Monitor 3  (800x600)"));
    EXPECT_EQ(MonitorList[3].Left, -800);
    EXPECT_EQ(MonitorList[3].Top, -600);
    // Right is the first column past the screen, 1280 + 1920 = 3200, where QRect::right() would
    // give 3199.
    EXPECT_EQ(MonitorList[2].Right, 3200);
    EXPECT_EQ(MonitorList[2].Bottom, 1080);
    EXPECT_TRUE(MonitorList[2].Primary);
    EXPECT_EQ(MonitorArea(QStringLiteral("Monitor 3  (800x600)")), QRect(-800, -600, 800, 600));
    // Monitor 1 is not the primary one here, so no entry has this name and the area of monitor 2,
    // the primary, is the answer.
    EXPECT_EQ(MonitorArea(QStringLiteral("Monitor 1 (primary)")), QRect(1280, 0, 1920, 1080));
}

TEST(MonitorList, DetachedMonitorFallsBackToThePrimary) {
    BuildMonitorList({{QRect(0, 0, 1024, 768), true}});
    for (const char* name : {"Monitor 3  (1280x1024)", "Monitor 0", "garbage", ""})
        EXPECT_EQ(MonitorArea(QString::fromLatin1(name)), QRect(0, 0, 1024, 768)) << name;
}

} // namespace
} // namespace canterel
