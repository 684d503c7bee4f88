#include "core/ShownNames.h"

#include "core/LanguageTexts.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

// The English texts for the words a box puts around the names; the texts before come back after.
class ShownNamesTest : public testing::Test {
protected:
    void SetUp() override { LangText = BuiltInLanguageText(UiLanguage::English); }
    void TearDown() override { LangText = saved_; }

private:
    QString saved_ = LangText;
};

// The first names as they are, one a line, then how many more there were, as the host counts
// them; a long name or one with a line break stays on one line, cut short; a reason follows its
// name whole.
TEST_F(ShownNamesTest, NamesTheFirstAndHowManyMoreThereWere) {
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
         QStringList(10, QStringLiteral("a")) << QStringLiteral("... and 1 more")},
        {250000, QStringLiteral("a"), QString(),
         QStringList(10, QStringLiteral("a")) << QStringLiteral("... and 249,990 more")},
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

// Files are named by their paths: one whole; several by the folder they all lie in, once, then
// each one's path within it, and how many more there were.
TEST_F(ShownNamesTest, FilesAreNamedWithinTheFolderTheyShare) {
    QStringList many;
    for (int i = 0; i < 20000; ++i)
        many << QStringLiteral("/media/usb/Music/%1.mp3").arg(i);
    QStringList manyLines{QStringLiteral("/media/usb/Music/")};
    for (int i = 0; i < 10; ++i)
        manyLines << QStringLiteral("    %1.mp3").arg(i);
    manyLines << QStringLiteral("... and 19,990 more");
    const struct {
        const char* label;
        QStringList paths;
        QStringList lines;
    } cases[] = {
        {"none", {}, {}},
        {"one", {QStringLiteral("/media/usb/a.mp3")}, {QStringLiteral("/media/usb/a.mp3")}},
        {"two in one folder",
         {QStringLiteral("/media/usb/a.mp3"), QStringLiteral("/media/usb/b.mp3")},
         {QStringLiteral("/media/usb/"), QStringLiteral("    a.mp3"), QStringLiteral("    b.mp3")}},
        {"in folders side by side",
         {QStringLiteral("/media/usb/Rock/a.mp3"), QStringLiteral("/media/usb/Pop/b.mp3"),
          QStringLiteral("/media/usbstick/c.mp3")},
         {QStringLiteral("/media/"), QStringLiteral("    usb/Rock/a.mp3"),
          QStringLiteral("    usb/Pop/b.mp3"), QStringLiteral("    usbstick/c.mp3")}},
        {"nothing shared but the root",
         {QStringLiteral("/a.mp3"), QStringLiteral("/home/b.mp3")},
         {QStringLiteral("/"), QStringLiteral("    a.mp3"), QStringLiteral("    home/b.mp3")}},
        {"20,000 in one folder", many, manyLines},
    };
    for (const auto& c : cases) {
        ShownFiles files;
        for (const QString& path : c.paths)
            files.Add(path);
        EXPECT_EQ(files.Count(), c.paths.size()) << c.label;
        EXPECT_EQ(files.Lines(), c.lines) << c.label;
    }
}

} // namespace
} // namespace canterel
