#pragma once

#include <QFont>
#include <QString>

namespace canterel {

// The karaoke font of the settings: name, size, bold, italic.
QFont SettingsKaraokeFont();

// The setting "fit font to window": the readers refit the karaoke text after loading.
bool SettingsLyricsFitFont();

// The background picture of the preferences.
QString SettingsLyricsPicture();

} // namespace canterel
