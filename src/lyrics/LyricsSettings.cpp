#include "lyrics/LyricsSettings.h"

#include "core/ThemeClass.h"

namespace canterel {

// Without a settings object (the diagnostic tool, tests) the settings' defaults apply.

QFont SettingsKaraokeFont() {
    if (!Theme) {
        QFont font(QStringLiteral("Impact"));
        font.setPointSize(20);
        return font;
    }
    QFont font(Theme->LyricsFont());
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
