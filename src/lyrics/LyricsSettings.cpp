#include "lyrics/LyricsSettings.h"

#include "core/FontChoice.h"
#include "settings/ThemeClass.h"

namespace canterel {

// Without a settings object (the diagnostic tool, tests) the settings' defaults apply. A family
// the machine lacks gives way to the settings' fallbacks: the face matched for a missing name
// can be anything, a dingbat face as well.

QFont SettingsKaraokeFont() {
    QFont font;
    font.setPointSize(Theme ? Theme->LyricsFontSize() : 20);
    font.setBold(Theme && Theme->LyricsFontBold());
    font.setItalic(Theme && Theme->LyricsFontItalic());
    return KaraokeFace(font, Theme ? Theme->LyricsFont() : QStringLiteral("Impact"));
}

QFont KaraokeFace(QFont font, const QString& family) {
    QStringList families{family};
    for (const char* fallback : KaraokeFontFallbacks) families.append(QString::fromLatin1(fallback));
    return FontInFamily(font, families);
}

bool SettingsLyricsFitFont() {
    return !Theme || Theme->LyricsFitFont();
}

QString SettingsLyricsPicture() {
    return Theme ? Theme->LyricsPicPath() : QStringLiteral("default");
}

} // namespace canterel
