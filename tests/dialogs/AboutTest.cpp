/*
 * Tests the texts of the about box as plain functions first, then the about and feedback windows
 * as widgets. The text functions get made-up figures and strings, so nearly all of their results
 * are the same on any machine. The window tests share a fixture that routes opened addresses into
 * a recorder; they send mouse events by hand, then read colours, texts and recorded addresses.
 * PolishUI and the stored support address outlive a single window, so the tests set them before
 * building the window that should show them.
 */
#include "dialogs/About.h"

#include "core/LanguageTexts.h"
#include "core/Registry.h"
#include "dialogs/AboutLines.h"
#include "dialogs/Feedback.h"
#include "dialogs/LinkLabel.h"
#include "support/RecordingUrlOpener.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

namespace canterel {
namespace {

// 64 bits wide, so a product such as 65536 * MB, which is 2 to the power of 36, does not overflow.
constexpr quint64 MB = 1048576;

using test::RecordingUrlOpener;


// The event is handled before the call returns, so a test can check the effect on its next line. A
// move reports no button as held, which makes it a hover and not a drag.
void sendMouse(QWidget* widget, QEvent::Type type) {
    const QPointF at(2, 2);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void click(QWidget* widget) {
    sendMouse(widget, QEvent::MouseButtonPress);
    sendMouse(widget, QEvent::MouseButtonRelease);
}

TEST(AboutLines, MemoryLineFromInjectedFigures) {
    struct Case {
        quint64 available, total;
        const char* line;
    };
    // The percentage is the available bytes divided by a rounded hundredth of the total. For 10 of
    // 49 bytes that hundredth is 0.49 and becomes 0, so the line has to show 0 % instead of
    // dividing by it.
    const Case cases[] = {
        {512 * MB, 1024 * MB, "512 MB (50 %) Free physical memory"},
        {32768 * MB, 65536 * MB, "32768 MB (50 %) Free physical memory"}, // 64 GiB
        {quint64(3) << 40, quint64(4) << 40, "3145728 MB (75 %) Free physical memory"},
        {0, 0, "0 MB (0 %) Free physical memory"},
        {5 * MB, 0, "5 MB (0 %) Free physical memory"},
        {10, 49, "0 MB (0 %) Free physical memory"}, // the hundredth rounds to 0
    };
    // The table lists the available bytes first, while MemoryLine takes the total first, hence the
    // swapped order in the call.
    for (const Case& c : cases)
        EXPECT_EQ(MemoryLine({c.total, c.available}), c.line) << c.available << "/" << c.total;
    // The total's hundredth rounds half to even: 250 -> 2 (not 3), 350 -> 4.
    EXPECT_EQ(MemoryLine({250, 100}), "0 MB (50 %) Free physical memory");
    // 3.5 rounds to 4 and 100 / 4 gives 25 %; a hundredth of 3 would give 33 %.
    EXPECT_EQ(MemoryLine({350, 100}), "0 MB (25 %) Free physical memory");
}

TEST(AboutLines, MemInfoAndSystemTexts) {
    // The figures are in units of 1024 bytes: 67108864 kB is 2 to the power of 26 and becomes 2 to
    // the power of 36 bytes, or 64 << 30. MemFree is set to 1 kB so that taking it in place of
    // MemAvailable would show.
    const MemoryFigures figures = ParseMemInfo(
        "MemTotal:       67108864 kB\nMemFree:  1 kB\nMemAvailable:   33554432 kB\n");
    EXPECT_EQ(figures.total, quint64(64) << 30);
    EXPECT_EQ(figures.available, quint64(32) << 30);
    EXPECT_EQ(ParseMemInfo("garbage").total, 0u);
    EXPECT_EQ(MemoryLine(ParseMemInfo("")), "0 MB (0 %) Free physical memory");

    // The kernel release is brought to three numbers: a suffix is dropped, a missing number
    // becomes 0, and a text without numbers gives 0.0.0.
    EXPECT_EQ(SystemLine("Debian GNU/Linux 12 (bookworm)", "6.1.0-18-amd64"),
              "Debian GNU/Linux 12 (bookworm)   6.1.0");
    EXPECT_EQ(SystemLine("Linux", "5.4"), "Linux   5.4.0");
    EXPECT_EQ(SystemLine("Linux", "weird"), "Linux   0.0.0");
    EXPECT_EQ(PrettyNameOf("NAME=x\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(PrettyNameOf(""), "Linux");
    // Reads the real machine, so no exact text can be expected here.
    EXPECT_FALSE(ReadSystemLine().isEmpty());
}

// The opener is declared before the scope that refers to it, so it is destroyed after it.
class AboutTest : public ::testing::Test {
protected:
    RecordingUrlOpener opener;
    ScopedUrlOpener scoped{opener};
    void SetUp() override { LoadLanguage(); }
    void TearDown() override { PolishUI = false; }
};

TEST_F(AboutTest, ShowsItsLinesAppModal) {
    About window({1024 * MB, 512 * MB}, "Linux   6.1.0");
    EXPECT_EQ(window.mem(0)->text(), "512 MB (50 %) Free physical memory");
    EXPECT_EQ(window.mem(1)->text(), "Linux   6.1.0");
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window.windowTitle(), "About Canterel");
    EXPECT_EQ(window.web(0)->text(), "Homepage");
    EXPECT_EQ(window.web(1)->text(), "Support");
    EXPECT_TRUE(opener.opened.empty()) << "nothing opens without a click";
}

TEST_F(AboutTest, HoverColoursFollowTheMouse) {
    About window({1024 * MB, 512 * MB}, "x");
    const QColor blue(0, 0, 255), black(0, 0, 0);
    struct Step {
        QWidget* over;
        QColor colour0;
        bool underline0;
        QColor colour1;
        bool underline1;
    };
    const Step steps[] = {
        {window.web(0), blue, true, black, false},
        {window.web(1), black, false, blue, true},
        {&window, black, false, black, false},
        {window.web(1), black, false, blue, true},
    };
    // Only moves are sent, no leave events, so moving onto one link must itself clear the other,
    // and a move over the bare window must clear both.
    for (const Step& step : steps) {
        sendMouse(step.over, QEvent::MouseMove);
        EXPECT_EQ(window.web(0)->Colour(), step.colour0);
        EXPECT_EQ(window.web(0)->Underlined(), step.underline0);
        EXPECT_EQ(window.web(1)->Colour(), step.colour1);
        EXPECT_EQ(window.web(1)->Underlined(), step.underline1);
    }
}

TEST_F(AboutTest, LinksOpenTheHomePageAndMailSupportOnlyOnAClick) {
    {
        About window({1, 1}, "x");
        click(window.web(0));
        click(window.web(1));
    }
    PolishUI = true;
    {
        About window({1, 1}, "x");
        click(window.web(0));
    }
    // Two clicks in the first window and one in the Polish one; the size is asserted first because
    // the lines below index the list.
    ASSERT_EQ(opener.opened.size(), 3u);
    EXPECT_EQ(opener.opened[0], QUrl("https://example.org/canterel/"));
    EXPECT_EQ(opener.opened[1], QUrl("mailto:support@example.org"));
    EXPECT_EQ(opener.opened[2], QUrl("https://example.org/canterel/pl/"));
}

TEST_F(AboutTest, FeedbackShowsAndOpensItsAddresses) {
    SetRegValue(ProgramKey, "support address", "help@example.net");
    {
        Feedback window;
        EXPECT_EQ(window.windowTitle(), "Feedback & Support");
        EXPECT_EQ(window.Header(1)->text(), "Support");
        EXPECT_TRUE(window.Lab(1)->text().startsWith("Please send any bug report"));
        EXPECT_EQ(window.addr(0)->text(), "https://example.org/canterel/");
        EXPECT_EQ(window.addr(1)->text(), "help@example.net");
        EXPECT_EQ(window.addr(0)->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(opener.opened.empty());
        // The mail address is clicked before the home page, so it comes first in the recorded
        // list.
        click(window.addr(1));
        click(window.addr(0));
    }
    SetRegValue(ProgramKey, "support address", "");
    PolishUI = true;
    {
        Feedback window;
        EXPECT_EQ(window.addr(0)->text(), "https://example.org/canterel/pl/");
        click(window.addr(0));
    }
    ASSERT_EQ(opener.opened.size(), 3u);
    EXPECT_EQ(opener.opened[0], QUrl("mailto:help@example.net"));
    EXPECT_EQ(opener.opened[1], QUrl("https://example.org/canterel/"));
    EXPECT_EQ(opener.opened[2], QUrl("https://example.org/canterel/pl/"));
}

TEST_F(AboutTest, ClosingLeavesEveryWindowAsItWas) {
    // Both exist before the application-modal window opens, so a close that simply enabled every
    // window would be caught by the second one.
    QWidget enabled, disabled;
    disabled.setEnabled(false);
    {
        About window({1, 1}, "x");
        window.show();
        window.OK()->click();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_TRUE(enabled.isEnabled());
    EXPECT_FALSE(disabled.isEnabled()) << "a window disabled before stays disabled";
}

} // namespace
} // namespace canterel
