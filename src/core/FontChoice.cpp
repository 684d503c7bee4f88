#include "core/FontChoice.h"

#include <QFontInfo>
#include <QGuiApplication>

namespace canterel {

bool FontFamilyFound(const QFont& font) {
    return !font.family().isEmpty() && QFontInfo(font).family() == font.family();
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
