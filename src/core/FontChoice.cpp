#include "core/FontChoice.h"

#include "platform/text/FontConfigLoad.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include <algorithm>

namespace canterel {

namespace {

// The font database lists a family by its name, or as "Family [Foundry]" when several foundries
// make it.
bool FamilyListed(const QString& family) {
    const QStringList listed = InstalledFamilies();
    return std::any_of(listed.begin(), listed.end(), [&](const QString& name) {
        return name.startsWith(family) &&
               (name.size() == family.size() || name.mid(family.size()).startsWith(u" ["));
    });
}

} // namespace

QStringList InstalledFamilies() {
    platform::WaitFontConfigLoad();
    return QFontDatabase::families();
}

FontListAhead::FontListAhead() {
    platform::AfterFontConfigLoad([] { QFontDatabase::families(); });
}

FontListAhead::~FontListAhead() {
    platform::WaitFontConfigLoad();
}

// A family that is not listed cannot be the face given; asking for its face anyway makes the
// font system rank its fallbacks, which costs milliseconds at every start.
bool FontFamilyFound(const QFont& font) {
    return !font.family().isEmpty() && FamilyListed(font.family()) &&
           QFontInfo(font).family() == font.family();
}

QFont FontInFamily(QFont font, const QStringList& families) {
    for (const QString& family : families) {
        font.setFamily(family);
        if (FontFamilyFound(font)) return font;
    }
    font.setFamily(QGuiApplication::font().family());
    return font;
}

} // namespace canterel
