#include "lyrics/LyricsSettings.h"

namespace canterel {

// The settings' defaults until the settings object is in place.
QFont SettingsKaraokeFont() {
    QFont font(QStringLiteral("Impact"));
    font.setPointSize(20);
    return font;
}

bool SettingsLyricsFitFont() {
    return true;
}

QString SettingsLyricsPicture() {
    return {};
}

} // namespace canterel
