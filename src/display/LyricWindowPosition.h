#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace canterel {

// The registry value under the program's key holding the karaoke window's left, top, width and
// height in twips, joined by ",".
inline const QString KaraokePositionValue = QStringLiteral("karaoke window position");

// Left, top, width and height in twips.
struct TwipBounds {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;
    bool operator==(const TwipBounds&) const = default;
};

// What the window's load knows when it places itself.
struct LyricPlacement {
    QString stored;        // the registry value, "" when missing
    bool firstRun = false; // neither the player's nor the playlist's position is stored
    qint32 playerLeft = 0; // the player window, in twips
    qint32 playerTop = 0;
    qint32 defaultHeight = 0; // the player's and the playlist's heights together
    // "Karaoke Lyrics Window" in the window's font, in twips: asked only for a stored width too
    // narrow to keep, as measuring is the font's first use, which loads it.
    std::function<qint32()> printedWidth;
    QRect desktop;            // the whole desktop, in twips
    QRect workArea;           // the work area of the player's screen, in twips; none: unbounded
};

// Where the karaoke window opens: 5640 twips wide at the top-left corner unless the stored value
// says otherwise; negative left and top become 0; on the first run it stands just left of the
// player, kept on the work area; a width below 2000 becomes the printed width of its caption. A
// stored number that does not fit 16 bits is taken whole and kept on the desktop.
TwipBounds LyricWindowPosition(const LyricPlacement& placement);

// The stored form of bounds: "left,top,width,height".
QString LyricWindowPositionText(const TwipBounds& bounds);

} // namespace canterel
