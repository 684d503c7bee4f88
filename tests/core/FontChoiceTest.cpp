#include "core/FontChoice.h"

#include "core/SystemHelpers.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// A family this machine has, whatever its fonts: the face of the desktop's own font.
QString installedFamily() {
    return QFontInfo(QGuiApplication::font()).family();
}

const QString Missing = QStringLiteral("No Such Font 987");

TEST(FontChoice, AFamilyIsFoundOnlyWhenItsOwnFaceIs) {
    EXPECT_TRUE(FontFamilyFound(QFont(installedFamily())));
    EXPECT_FALSE(FontFamilyFound(QFont(Missing)));
    EXPECT_FALSE(FontFamilyFound(QFont(QString())));
    // A machine without the karaoke default may match any face for it, a dingbat face as well.
    EXPECT_EQ(FontFamilyFound(QFont(QStringLiteral("Impact"))), FontExists(QStringLiteral("Impact")));
}

TEST(FontChoice, TakesTheFirstFamilyTheMachineHasElseTheDesktops) {
    const QString installed = installedFamily();
    const QString desktop = QGuiApplication::font().family();
    const struct {
        QStringList families;
        QString expected;
    } cases[] = {
        {{installed}, installed},
        {{Missing, installed}, installed},
        {{Missing}, desktop},
        {{}, desktop},
    };
    for (const auto& c : cases) {
        QFont font;
        font.setPointSize(31);
        font.setBold(true);
        font.setItalic(true);
        const QFont chosen = FontInFamily(font, c.families);
        EXPECT_EQ(chosen.family(), c.expected) << c.families.join(u',').toStdString();
        EXPECT_EQ(chosen.pointSize(), 31);
        EXPECT_TRUE(chosen.bold());
        EXPECT_TRUE(chosen.italic());
    }
}

} // namespace
} // namespace canterel
