#include "lyrics/KaraokeFont.h"

namespace canterel {

QFont KaraokeFont() {
    // The settings' defaults until the settings object is in place.
    QFont font(QStringLiteral("Impact"));
    font.setPointSize(20);
    return font;
}

} // namespace canterel
