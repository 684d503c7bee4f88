#include "core/ShownNames.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

// The first names as they are, one a line, then how many there were in all; a long name or one
// with a line break stays on one line, cut short; a reason follows its name whole.
TEST(ShownNames, NamesTheFirstAndHowManyThereWere) {
    const QString longName(150, u'n');
    const struct {
        int count;
        QString name;
        QString why;
        QStringList lines;
    } cases[] = {
        {0, QStringLiteral("a"), QString(), {}},
        {1, QStringLiteral("a"), QString(), {QStringLiteral("a")}},
        {10, QStringLiteral("a"), QString(), QStringList(10, QStringLiteral("a"))},
        {11, QStringLiteral("a"), QString(),
         QStringList(10, QStringLiteral("a")) << QStringLiteral("... (11)")},
        {250000, QStringLiteral("a"), QString(),
         QStringList(10, QStringLiteral("a")) << QStringLiteral("... (250000)")},
        {1, QStringLiteral("two\r\nlines"), QString(), {QStringLiteral("two\\r\\nlines")}},
        {1, longName, QString(), {longName.left(100) + QStringLiteral("...")}},
        {1, longName, QStringLiteral("why"), {longName.left(100) + QStringLiteral("...: why")}},
    };
    for (const auto& c : cases) {
        ShownNames names;
        for (int i = 0; i < c.count; ++i)
            names.Add(c.name, c.why);
        EXPECT_EQ(names.Count(), c.count);
        EXPECT_EQ(names.IsEmpty(), c.count == 0);
        EXPECT_EQ(names.Lines(), c.lines) << c.count << " " << c.name.left(20).toStdString();
    }
}

} // namespace
} // namespace canterel
