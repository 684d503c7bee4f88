// What every lyric painting shares: the colours, the row height, the place of the strip and of
// a line in it, and the full redraw of the strip from the lines on screen.
#include "display/FullScreen.h"
#include "settings/ThemeClass.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "lyrics/LyricsModel.h"
#include "platform/text/LeadingNumber.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace canterel {

namespace {

// The strip keeps this distance from the drawing area's top or bottom edge.
constexpr int EdgeGap = 8;
// After the last syllable the lines stay this long before a repaint clears them.
constexpr double LinesLinger = 8.0;

// The song's value, or the preference where the song sets none (-1).
qint32 SongOr(qint32 song, qint32 preference) {
    return song == -1 ? preference : song;
}

} // namespace

int Lyric::TextWidth(const QString& text) {
    return QFontMetrics(KaraokeFont).horizontalAdvance(text);
}

int Lyric::TextHeight() {
    return QFontMetrics(KaraokeFont).height();
}

int Lyric::LineHeight() {
    return TextHeight() + 9;
}

void Lyric::UpdateColors() {
    if (!Theme) return;
    colors_.Text = SongOr(Graphs.ForeColor, Theme->LyricsColor());
    colors_.Highlight = SongOr(Graphs.HighlightColor, Theme->LyricsHighlightColor());
    colors_.Outline[0] = SongOr(Graphs.OutlineColor1, Theme->LyricsOutlineColor1());
    colors_.Outline[1] = SongOr(Graphs.OutlineColor2, Theme->LyricsOutlineColor2());
    colors_.Outline[2] = SongOr(Graphs.OutlineColor3, Theme->LyricsOutlineColor3());
    colors_.Outline[3] = SongOr(Graphs.OutlineColor4, Theme->LyricsOutlineColor4());
    colors_.Alignment = SongOr(Graphs.Alignment, Theme->LyricsAlignment());
}

// A song's settings may carry any alignment; one outside 0..2 is drawn centred, so the strip
// never reaches outside the window.
Lyric::Strip Lyric::placeStrip(int rows) {
    PaintWindowRect = rect();
    const int h = LineHeight();
    const int stripHeight = rows * h;
    const QRect w = PaintWindowRect;
    int top = 0;
    switch (colors_.Alignment) {
    case 1:
        top = w.top() + EdgeGap + (FullScreen ? 0 : KaraokeFrame::TopBar);
        break;
    case 2:
        top = w.bottom() + 1 - stripHeight - EdgeGap -
              (FullScreen ? 0 : KaraokeFrame::BottomBar);
        break;
    default:
        top = platform::RoundToInt(w.top() + height() / 2.0 - stripHeight / 2.0);
    }
    Strip strip;
    strip.screen = {w.left(), top, w.right() + 1, top + stripHeight};
    strip.height = stripHeight;
    strip.y0 = top - w.top() - (FullScreen ? 0 : KaraokeFrame::TopBar);
    return strip;
}

// The rows' widths are measured once while they stay on screen.
int Lyric::centredX(const QString& line, bool nearest) {
    const auto known = std::find_if(rowWidths_.begin(), rowWidths_.end(), [&](const RowWidth& row) {
        return row.text == line && row.font == KaraokeFont;
    });
    int textWidth = 0;
    if (known != rowWidths_.end()) {
        textWidth = known->width;
    } else {
        textWidth = TextWidth(line);
        rowWidths_[nextRowWidth_] = {line, KaraokeFont, textWidth};
        nextRowWidth_ = (nextRowWidth_ + 1) % rowWidths_.size();
    }
    const double x = width() / 2.0 - (textWidth + 9) / 2.0;
    return nearest ? platform::RoundToInt(x) : static_cast<int>(std::floor(x));
}

// The back buffer holds the background under the strip; where the strip reaches past the
// drawing area it is black.
void Lyric::backgroundUnder(const Strip& strip) {
    stripSurface(BackBuffer, spareBack_, strip);
    const BlitRect under{0, strip.y0, drawWidth(), strip.y0 + strip.height};
    const bool covered = BackgroundSurface.width() == drawWidth() && strip.y0 >= 0 &&
                         under.bottom <= BackgroundSurface.height();
    if (covered && BackBuffer.width() == drawWidth() && BackBuffer.height() == strip.height)
        BackBuffer.setColorKey(std::nullopt); // the copy overwrites every pixel
    else
        BackBuffer.reset(drawWidth(), strip.height);
    BackBuffer.bltClipped({}, BackgroundSurface, under);
}

// The strip's surface with the background under it copied in (Repaint: opaque), or filled with
// the key colour so that only what is drawn shows (the progress painting).
void Lyric::newTextSurface(const Strip& strip, bool keyed) {
    stripSurface(TextSurface, spareText_, strip);
    if (keyed) {
        TextSurface.reset(drawWidth(), strip.height, WinRgb(TextColorKey));
        TextSurface.setColorKey(WinRgb(TextColorKey));
    } else {
        TextSurface.reset(drawWidth(), strip.height);
        TextSurface.bltClipped({0, 0, drawWidth(), strip.height}, BackgroundSurface,
                               {0, strip.y0, drawWidth(), strip.y0 + strip.height});
    }
}

// A line drawn over its outline, 4 pixels right of and below the outline's origin. Lyrics are
// drawn with hard edges everywhere, so a repaint looks exactly like the progress painting. A
// line's glyphs are rendered once while it stays on screen.
void Lyric::drawRowText(const QString& text, int x, int y, qint32 colour) {
    if (text.isEmpty()) return;
    const QPoint at(x + 4, y + 4);
    const QSize area(TextSurface.width(), TextSurface.height());
    coverOf({text, KaraokeFont, {0, 0}, {0, 0}, true, at, area})
        .paint(TextSurface, at.x(), at.y(), WinRgb(colour));
}

// The rows are drawn afresh only when one of them, or the way they are drawn, changed since the
// last syllable; otherwise the strip they made then is laid down again.
void Lyric::drawStripRows(const std::vector<StripRow>& rows) {
    StripRows wanted{rows,
                     KaraokeFont,
                     OutlineOffsets(Theme ? Theme->LyricsOutlineWidth() : 0),
                     colors_.Outline[0],
                     {TextSurface.width(), TextSurface.height()}};
    if (drawnRows_ == wanted && !drawnStrip_.isNull()) {
        TextSurface.blt({}, drawnStrip_, {});
        return;
    }
    for (const StripRow& row : rows) {
        DrawOutlinedText(row.text, row.x, row.y);
        drawRowText(row.text, row.x, row.y, row.colour);
    }
    drawnRows_ = std::move(wanted);
    keepDrawnStrip();
    ++stripsDrawn_;
}

int Lyric::sungWidth(const QString& line, const QString& sung) {
    if (!line.startsWith(sung)) return TextWidth(sung);
    return static_cast<int>(std::round(advances_.at(line, KaraokeFont, sung.size())));
}

qreal Lyric::sungAdvance(const QString& line, const QString& sung, qsizetype position) {
    if (!line.startsWith(sung)) return TextWidth(sung.first(position));
    QFont face = KaraokeFont;
    face.setStyleStrategy(QFont::NoAntialias); // as the lines are drawn
    return advances_.at(line, face, position);
}

// The sung part changes with every syllable. When it is where the line starts, the line's own
// glyphs are filled in the highlight colour up to where its last two syllables start, and those
// are drawn as text, whole glyphs as a syllable's letters are: the colour follows the letters
// and a syllable costs its own letters, not the line's. Otherwise it is drawn as text of its own.
void Lyric::drawSungText(const QString& line, const QString& sung, qsizetype tail, int x, int y) {
    if (sung.isEmpty()) return;
    const QRgb colour = WinRgb(colors_.Highlight);
    const QPoint at(x + 4, y + 4);
    if (!line.startsWith(sung))
        return TextSurface.drawText(at.x(), at.y(), sung, KaraokeFont, colour);
    tail = std::clamp<qsizetype>(tail, 0, sung.size());
    const qreal tailX = at.x() + sungAdvance(line, sung, tail);
    const QSize area(TextSurface.width(), TextSurface.height());
    if (tail > 0)
        coverOf({line, KaraokeFont, {0, 0}, {0, 0}, true, at, area})
            .paint(TextSurface, at.x(), at.y(), colour, static_cast<int>(std::ceil(tailX)));
    TextSurface.drawText(tailX, at.y(), sung.sliced(tail), KaraokeFont, colour);
}

// The current line: whole in the highlight colour in lines mode; otherwise in the text colour
// with the sung part over it in the highlight colour.
void Lyric::drawCurrentRow(const QString& text, int x, int y) {
    if (Theme && Theme->LyricsMode()) {
        drawRowText(text, x, y, colors_.Highlight);
        return;
    }
    drawRowText(text, x, y, colors_.Text);
    drawSungText(text, lines_.SungPart, lines_.SungTail, x, y);
}

void Lyric::Repaint(bool present) {
    UpdateColors();
    if (!songOpen()) return Restore();
    const int n = Syllables.UpperBound();
    if (n == 0) {
        if (Theme && Theme->ShowLyricsTitle()) {
            TitleShown = 0;
            return;
        }
        return Restore();
    }
    if (CurrentPosition < Syllables[1].Time) {
        TitleShown = 0;
        return PaintTitle();
    }
    // Mended: a last syllable not timed yet (0, lyrics being timed) has no end to linger after.
    const double last = Syllables[n].Time;
    if (last != 0 && CurrentPosition > last + LinesLinger) return Restore();

    const int mode = Theme ? Theme->DisplayMode() : 3;
    const bool linesMode = Theme && Theme->LyricsMode();
    const Strip strip = placeStrip(mode == 3 ? 3 : 2);
    newTextSurface(strip, false);
    const int h = LineHeight();
    const LyricLines& l = lines_;
    if (mode == 3) {
        const auto row = [&](const QString& text, int y, int role) {
            if (text.isEmpty()) return;
            const int x = centredX(text, true);
            DrawOutlinedText(text, x, y);
            if (role == 0)
                drawCurrentRow(text, x, y);
            else
                drawRowText(text, x, y, role == 1 && !linesMode ? colors_.Highlight : colors_.Text);
        };
        // Roles: 0 current, 1 sung, 2 coming.
        const int slot = l.ThreeLineSlot;
        row(l.FirstLine, 0, slot == 0 ? 0 : (slot == 1 || l.LinesLeft == 3) ? 1 : 2);
        row(l.SecondLine, h, slot == 1 ? 0 : slot == 2 ? 1 : 2);
        row(l.ThirdLine, 2 * h, slot == 2 ? 0 : 2);
    } else if (mode == 0) {
        if (l.CurrentLine.isEmpty()) return;
        const int x = centredX(l.CurrentLine, false);
        const int y = platform::RoundToInt(h / 2.0);
        DrawOutlinedText(l.CurrentLine, x, y);
        drawRowText(l.CurrentLine, x, y, colors_.Text);
        drawSungText(l.CurrentLine, l.SungPart, l.SungTail, x, y);
    } else {
        if (l.CurrentLine.isEmpty() && l.NextLine.isEmpty()) return;
        if (!l.CurrentLine.isEmpty()) {
            const int x = centredX(l.CurrentLine, false);
            DrawOutlinedText(l.CurrentLine, x, 0);
            drawCurrentRow(l.CurrentLine, x, 0);
        }
        if (!l.NextLine.isEmpty()) {
            const int x = centredX(l.NextLine, false);
            DrawOutlinedText(l.NextLine, x, h);
            drawRowText(l.NextLine, x, h, colors_.Text);
        }
    }
    const BlitRect inArea{0, strip.y0, drawWidth(), strip.y0 + strip.height};
    snapshotFromBackground();
    layIntoSnapshot(inArea, TextSurface);
    if (!present) return presentStrip(strip.screen, TextSurface);
    presentSnapshot();
}

} // namespace canterel
