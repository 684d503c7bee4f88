/*
 * Runs functions as numbered steps of an ErrorReport and reads the boxes it showed from
 * RecordingDialogs, which answer at once instead of waiting for a user. The ScopedDialogs must be
 * in place before a step fails, since messages go to the current dialogs. A step that throws
 * returns false and does not stop the steps after it. Whether a box appears depends on the error:
 * a NumberedError needs a positive number, while another exception is shown whatever it is.
 */
#include "core/ErrorReport.h"

#include "TemporaryFolderVariable.h"
#include "ui/RecordingDialogs.h"
#include "core/Registry.h"
#include "core/WebAddresses.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

TEST(ErrorReport, ShowsThreeLinesTitledWithTheProductName) {
    RecordingDialogs dialogs;
    ScopedDialogs scope(dialogs);
    ShowErrorMessage(QStringLiteral("Docking->ChangeSong at Line 7"));
    ASSERT_EQ(dialogs.messageCount(), 1);
    const auto& call = dialogs.calls.front();
    EXPECT_EQ(call.title, AppName);
    EXPECT_EQ(call.icon, MessageIcon::Critical);
    EXPECT_EQ(call.buttons, MessageButtons::Ok);
    const QStringList lines = call.text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Docking->ChangeSong at Line 7"));
    EXPECT_EQ(lines[1], QStringLiteral("If you want to learn more about this error"));
    EXPECT_EQ(lines[2], QStringLiteral("send error description to ") + SupportAddress());
}

TEST(ErrorReport, SupportAddressComesFromTheSettings) {
    // Sends the settings to a temporary folder, so that the user's own are neither read nor
    // changed.
    const test::TemporaryFolderVariable config("CANTEREL_CONFIG_DIR");
    const QString placeholder = SupportAddress();
    EXPECT_FALSE(placeholder.isEmpty());
    SetRegValue(ProgramKey, QStringLiteral("support address"), QStringLiteral("help@songs.test"));
    EXPECT_EQ(SupportAddress(), QStringLiteral("help@songs.test"));
    // An empty value counts as no setting, and the placeholder comes back.
    SetRegValue(ProgramKey, QStringLiteral("support address"), QString());
    EXPECT_EQ(SupportAddress(), placeholder);
}

TEST(ErrorReport, PositiveFailureShowsOneBoxAndGoesOn) {
    RecordingDialogs dialogs;
    ScopedDialogs scope(dialogs);
    ErrorReport report(QStringLiteral("Player->FormShow"));
    int ran = 0;
    EXPECT_TRUE(report.step(1, [&] { ++ran; }));
    EXPECT_FALSE(report.step(2, [&] { throw NumberedError(5, "failed"); }));
    EXPECT_TRUE(report.step(3, [&] { ++ran; }));
    EXPECT_EQ(ran, 2);
    ASSERT_EQ(dialogs.messageCount(), 1);
    // The text starts with the report's name and the number given to the failing step.
    EXPECT_TRUE(
        dialogs.calls.front().text.startsWith(QStringLiteral("Player->FormShow at Line 2\r\n")));
}

TEST(ErrorReport, ZeroOrNegativeFailureShowsNothing) {
    RecordingDialogs dialogs;
    ScopedDialogs scope(dialogs);
    ErrorReport report(QStringLiteral("Module->Proc"));
    report.step(1, [] { throw NumberedError(0, "zero"); });
    report.step(2, [] { throw NumberedError(-2147467259, "outside"); });
    int ran = 0;
    report.step(3, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    // Both failures are counted although neither opened a box, so a caller can still learn of
    // them.
    EXPECT_EQ(report.failures(), 2);
    EXPECT_EQ(dialogs.messageCount(), 0);
}

TEST(ErrorReport, AnyOtherFailureIsReported) {
    RecordingDialogs dialogs;
    ScopedDialogs scope(dialogs);
    ErrorReport report(QStringLiteral("Module->Proc"));
    // A standard exception carries no number of its own; the box names the step, 40.
    report.step(40, [] { throw std::out_of_range("index"); });
    ASSERT_EQ(dialogs.messageCount(), 1);
    EXPECT_TRUE(dialogs.calls.front().text.startsWith(QStringLiteral("Module->Proc at Line 40")));
}

TEST(RecordingDialogs, AnswersAsToldThenDefaults) {
    RecordingDialogs dialogs;
    ScopedDialogs scope(dialogs);
    dialogs.messageAnswers.push_back(MessageAnswer::No);
    dialogs.fileAnswers.push_back({QStringLiteral("/a.mp3")});
    Dialogs& d = CurrentDialogs();
    EXPECT_EQ(d.messageBox(nullptr, "t", "x", MessageIcon::Question, MessageButtons::YesNo),
              MessageAnswer::No);
    // The list of answers is used up, so the default, Ok, is given even though the box offers only
    // Yes and No.
    EXPECT_EQ(d.messageBox(nullptr, "t", "x", MessageIcon::Question, MessageButtons::YesNo),
              MessageAnswer::Ok);
    EXPECT_EQ(d.openFileName(nullptr, "t", "/", "*"), QStringLiteral("/a.mp3"));
    EXPECT_EQ(d.openFileName(nullptr, "t", "/", "*"), QString());
    EXPECT_FALSE(d.colour(nullptr, Qt::red).has_value());
    // Two message boxes, two file dialogs and one colour dialog: calls are recorded whether or not
    // an answer was prepared.
    EXPECT_EQ(dialogs.calls.size(), 5u);
}

} // namespace
} // namespace canterel
