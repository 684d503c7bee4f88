#pragma once

#include <QtGlobal>

class QWidget;

namespace canterel {

// Where the karaoke window stands, in twips, shared by the lyrics and the CD+G window: the
// song's open moves whichever of them the song uses there.
struct KaraokeRect {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;
};
extern KaraokeRect KaraokeBounds;
// KaraokeBounds as at start: no place kept.
void ResetKaraokeBounds();

// Window positions are kept in twips; the screen has 15 of them to a pixel.
inline constexpr int TwipsPerPixel = 15;

// Moves and sizes the window to KaraokeBounds; bounds without a size leave the size alone.
void MoveToKaraokeBounds(QWidget& window);

} // namespace canterel
