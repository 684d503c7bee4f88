/*
 * Checks which Dialogs object CurrentDialogs gives while ScopedDialogs are nested, and what
 * PrintingDialogs answers with nobody there to ask. Scopes work like a stack: each puts its
 * dialogs in place and on destruction brings back those before it, so they must end in the reverse
 * order of their making. A message box is printed and gets its default answer, while file, folder,
 * colour and font dialogs come back empty, as if cancelled.
 */
#include "core/Dialogs.h"
#include "core/PrintingDialogs.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace canterel {
namespace {

TEST(CurrentDialogs, AreTheLastPutInPlaceAndPrintedWithoutAny) {
    PrintingDialogs outer;
    PrintingDialogs inner;
    // Taken before any scope exists, so this is the fallback, which the last check finds to be a
    // PrintingDialogs.
    Dialogs* before = &CurrentDialogs();
    {
        const ScopedDialogs first(outer);
        EXPECT_EQ(&CurrentDialogs(), &outer);
        {
            const ScopedDialogs second(inner);
            EXPECT_EQ(&CurrentDialogs(), &inner);
        }
        EXPECT_EQ(&CurrentDialogs(), &outer);
    }
    EXPECT_EQ(&CurrentDialogs(), before);
    EXPECT_NE(dynamic_cast<PrintingDialogs*>(before), nullptr);
}

TEST(PrintingDialogs, PrintsTheMessageOnOneLineAndAnswersItsDefaultButton) {
    const struct {
        MessageButtons buttons;
        MessageAnswer answer;
    } cases[] = {
        {MessageButtons::Ok, MessageAnswer::Ok},
        {MessageButtons::OkCancel, MessageAnswer::Ok},
        {MessageButtons::AbortRetryIgnore, MessageAnswer::Abort},
        {MessageButtons::YesNoCancel, MessageAnswer::Yes},
        {MessageButtons::YesNo, MessageAnswer::Yes},
        {MessageButtons::YesNoDefaultNo, MessageAnswer::No},
        {MessageButtons::RetryCancel, MessageAnswer::Retry},
    };
    for (const auto& c : cases) {
        FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        PrintingDialogs dialogs(out);
        EXPECT_EQ(dialogs.messageBox(nullptr, "Canterel", "one\r\ntwo\nthree", MessageIcon::None,
                                     c.buttons),
                  c.answer);
        std::rewind(out);
        char line[128] = {};
        // fgets stops at the first line end, so a message printed over several lines would fail
        // the comparison. "\r\n" counts as one break and gives a single " / ".
        ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
        EXPECT_STREQ(line, "message: Canterel: one / two / three\n");
        std::fclose(out);
    }
}

TEST(PrintingDialogs, CancelsEveryOtherDialog) {
    PrintingDialogs dialogs(stderr);
    EXPECT_TRUE(dialogs.openFileName(nullptr, "t", "/", "*").isEmpty());
    EXPECT_TRUE(dialogs.openFileNames(nullptr, "t", "/", "*").isEmpty());
    EXPECT_TRUE(dialogs.saveFileName(nullptr, "t", "/x", "*").isEmpty());
    EXPECT_TRUE(dialogs.folderName(nullptr, "t", "/", {}).isEmpty());
    EXPECT_FALSE(dialogs.colour(nullptr, Qt::red).has_value());
    EXPECT_FALSE(dialogs.font(nullptr, QFont()).has_value());
}

} // namespace
} // namespace canterel
