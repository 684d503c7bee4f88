#pragma once

#include <QFont>
#include <QString>

namespace canterel {

// The karaoke font of the settings: name, size, bold, italic.
QFont SettingsKaraokeFont();

// `font` in the face the karaoke text is drawn in for the name `family`: that family when the
// machine has it, else the settings' fallbacks, else the desktop's own family.
QFont KaraokeFace(QFont font, const QString& family);

// The setting "fit font to window": the readers refit the karaoke text after loading.
bool SettingsLyricsFitFont();

// The background picture of the preferences.
QString SettingsLyricsPicture();

} // namespace canterel
