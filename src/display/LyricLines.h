#pragma once

#include <QRgb>
#include <QString>
#include <QtGlobal>

namespace canterel {

// The texts on screen, written by the progress painting and read by every repaint.
struct LyricLines {
    QString CurrentLine;   // the line being sung
    QString NextLine;      // the line after it, "" at the last line
    QString LineAfterNext; // the second line after it (three-line mode)
    QString SungPart;      // the current line up to and including the current syllable
    qsizetype SungTail = 0; // where in SungPart the current syllable and the one before start
    QString FirstLine, SecondLine, ThirdLine; // the three rows of three-line mode
    int ThreeLineSlot = 0;                    // the row holding the current line in three-line mode
    int LinesLeft = 0;         // lines left to the end, counting the current one, when 1 to 3
    bool CurrentOnTop = false; // two-separated mode: the current line is in the top row
    int NextLineStart = 0;     // the first syllable after the lines scanned
};

// The colours lyrics are painted with, as stored colours (red + 256 green + 65536 blue).
struct KaraokeColorTable {
    qint32 Text = 0;
    qint32 Highlight = 0;
    qint32 Outline[4] = {0, 0, 0, 0};
    int Alignment = 0; // vertical place of the strip: 0 centre, 1 top, 2 bottom
};

// The offsets, the same on both axes, at which a line's outline is stamped around it; the line
// itself lies at offset 4.
struct OutlineRange {
    int first = 0;
    int last = -1; // below first: no outline
    int stamps() const { return last < first ? 0 : (last - first + 1) * (last - first + 1); }
    bool operator==(const OutlineRange&) const = default;
};
OutlineRange OutlineOffsets(int outlineWidth);

// A stored colour as a pixel.
inline QRgb WinRgb(qint32 colour) {
    return qRgb(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
}

// The colour key of the text surfaces, RGB(0,0,1): everything still holding it is transparent.
inline constexpr qint32 TextColorKey = 65536;

} // namespace canterel
