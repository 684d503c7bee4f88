/*
 * Checks that switching a window's stay-on-top flag on and off keeps its position and size.
 */
#include "ui/WindowZOrder.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace canterel {
namespace {

TEST(SetWindowZOrder, KeepsGeometry) {
    QWidget window;
    window.setGeometry(40, 50, 200, 100);
    window.show();
    const QRect before = window.geometry();
    SetWindowZOrder(&window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Changing the flags of a visible QWidget hides it, so it has to be shown again afterwards.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);
    SetWindowZOrder(&window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.geometry(), before);
}

} // namespace
} // namespace canterel
