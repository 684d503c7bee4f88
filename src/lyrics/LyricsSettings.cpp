#include "lyrics/LyricsSettings.h"

#include "core/ThemeClass.h"

namespace canterel {

// Without a settings object (the diagnostic tool, tests) the settings' defaults apply.

QFont SettingsKaraokeFont() {
    if (!Theme) {
        QFont font(QStringLiteral("Impact"));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSize(20);
        return font;
    }
    QFont font(Theme->LyricsFont());
    // A family the desktop lacks falls back to a plain sans face, never to a symbol font that
    // the desktop files under the same generic name.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(Theme->LyricsFontSize());
    font.setBold(Theme->LyricsFontBold());
    font.setItalic(Theme->LyricsFontItalic());
    return font;
}

bool SettingsLyricsFitFont() {
    return !Theme || Theme->LyricsFitFont();
}

QString SettingsLyricsPicture() {
    return Theme ? Theme->LyricsPicPath() : QStringLiteral("default");
}

} // namespace canterel
