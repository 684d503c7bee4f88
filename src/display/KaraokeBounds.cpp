/*
 * Holds the shared karaoke window place and applies it to a window.
 */
#include "display/KaraokeBounds.h"

#include <QWidget>

namespace canterel {

KaraokeRect KaraokeBounds;

void ResetKaraokeBounds() {
    KaraokeBounds = {};
}

void MoveToKaraokeBounds(QWidget& window) {
    window.move(KaraokeBounds.Left / TwipsPerPixel, KaraokeBounds.Top / TwipsPerPixel);
    // Division drops part pixels: 4529 twips give 301, 14 give 0.
    const int width = KaraokeBounds.Width / TwipsPerPixel;
    const int height = KaraokeBounds.Height / TwipsPerPixel;
    if (width > 0 && height > 0) window.resize(width, height);
}

} // namespace canterel
