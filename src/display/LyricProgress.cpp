// Painting the lines while the song plays: each syllable that becomes current redraws the strip
// with the sung part highlighted and the ball, and presents it. The lines are found once, and
// their rows drawn once while they stay where they are: a syllable adds only its sung part.
#include "display/FullScreen.h"
#include "settings/ThemeClass.h"
#include "display/Lyric.h"
#include "display/LyricLineSpans.h"
#include "lyrics/WidestLine.h"
#include "lyrics/LyricsModel.h"
#include "platform/text/LeadingNumber.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace canterel {

namespace {

bool BallOn() {
    return Theme && Theme->LyricsShowBall();
}

bool LinesMode() {
    return Theme && Theme->LyricsMode();
}

} // namespace

void Lyric::enableLastTimer() {
    if (!LastTimer->isActive()) LastTimer->start();
}

void Lyric::drawBall(Surface& surface, int cx, int cy, int r) {
    const qint32 ball = Theme ? Theme->LyricsBallColor() : 0;
    surface.drawCircle(cx, cy, r, WinRgb(colors_.Outline[0]), 2, WinRgb(ball));
}

void Lyric::PaintProgress(int index, bool resync) {
    UpdateColors();
    if (index == 0) return PaintTitle();
    TitleShown = 0;
    PaintWindowRect = rect();
    lines_.LinesLeft = 0;
    const DrawingScope drawing(*this);

    const int n = Syllables.UpperBound();
    // A line is drawn as far as it was measured: the rest of a line that long lies beyond any
    // screen, and drawing it whole would hold every tick for seconds.
    const QString cur = MeasuredPart(Syllables[index].LineText);
    QString next;
    const LyricLineSpans::Span line = spans_.lineOf(index);
    if (line.last >= n) {
        lines_.LinesLeft = 1;
    } else {
        next = MeasuredPart(Syllables[line.last + 1].LineText);
        lines_.NextLineStart = line.last + 1;
    }
    if (lines_.LinesLeft == 1) enableLastTimer();
    const QString sung = spans_.sungPart(index);
    qsizetype lastTwo = Syllables[index].Text.size();
    if (index > line.first) lastTwo += Syllables[index - 1].Text.size();
    const qsizetype tail = std::max<qsizetype>(0, sung.size() - lastTwo);

    const int mode = Theme ? Theme->DisplayMode() : 3;
    QString after;
    int ballX = 0;
    if (mode == 3)
        paintThreeLines(index, resync, cur, next, sung, tail, after);
    else
        paintTwoLines(index, cur, next, sung, tail, ballX);

    if (index == 1) Restore(); // the title gives way to the bare background first
    const Strip strip{PresentRect, 0, TextSurface.height()};
    BackBuffer.blt({}, TextSurface, {}, Surface::Blit::KeySource);
    const int top =
        strip.screen.top - PaintWindowRect.top() - (FullScreen ? 0 : KaraokeFrame::TopBar);
    TextRect = {0, top, PaintWindowRect.width(), top + strip.height};
    snapshotFromBackground();
    layIntoSnapshot(TextRect, BackBuffer);
    presentStrip(strip.screen, BackBuffer);

    lines_.CurrentLine = cur;
    lines_.NextLine = next;
    lines_.SungPart = sung;
    lines_.SungTail = tail;
    if (mode == 3) lines_.LineAfterNext = after;
    if (mode == 1 && BallOn() && !LinesMode()) paintBallBand(ballX);
}

void Lyric::paintThreeLines(int index, bool resync, const QString& cur, const QString& next,
                            const QString& sung, qsizetype tail, QString& after) {
    LyricLines& l = lines_;
    const int n = Syllables.UpperBound();
    if (l.LinesLeft != 1) {
        const LyricLineSpans::Span second = spans_.lineOf(l.NextLineStart);
        if (second.last >= n) {
            l.LinesLeft = 2;
        } else {
            after = MeasuredPart(Syllables[second.last + 1].LineText);
            l.NextLineStart = second.last + 1;
            if (spans_.lineOf(second.last + 1).last >= n) l.LinesLeft = 3;
        }
    }
    const Strip strip = placeStrip(3);
    PresentRect = strip.screen;
    newTextSurface(strip, true);
    backgroundUnder(strip);
    if (!resync && Syllables[index - 1].LineEnd) l.ThreeLineSlot = (l.ThreeLineSlot + 1) % 3;

    const int h = LineHeight();
    const int f = TextHeight();
    const bool linesMode = LinesMode();
    const qint32 sungColour = linesMode ? colors_.Text : colors_.Highlight;
    switch (l.ThreeLineSlot) {
    case 0:
        l.FirstLine = cur;
        l.SecondLine = l.LinesLeft == 1 ? QString() : next;
        l.ThirdLine = l.LinesLeft == 1 || l.LinesLeft == 2 ? QString() : after;
        break;
    case 1:
        if (l.LinesLeft == 1) {
            l.SecondLine = cur;
            l.ThirdLine.clear();
        } else {
            l.ThirdLine = next;
        }
        break;
    default:
        if (l.LinesLeft != 1) l.FirstLine = next;
        l.ThirdLine = cur;
    }
    const QString* texts[] = {&l.FirstLine, &l.SecondLine, &l.ThirdLine};
    const int currentRow = l.ThreeLineSlot;
    std::vector<StripRow> rows;
    std::optional<StripRow> current;
    for (int r = 0; r < 3; ++r) {
        const QString& text = *texts[r];
        if (text.isEmpty()) continue;
        StripRow row{text, centredX(text, true), r * h, colors_.Text};
        if (r == currentRow) {
            row.colour = linesMode ? colors_.Highlight : colors_.Text;
            current = row;
        } else if (r == 0 && currentRow == 2) {
            // The top row previews the line after the current one; at the song's end it keeps
            // an earlier line, shown as sung.
            row.colour = l.LinesLeft == 1 ? colors_.Highlight : colors_.Text;
        } else if (r < currentRow) {
            row.colour = sungColour;
        }
        rows.push_back(std::move(row));
    }
    drawStripRows(rows);
    if (!current) return;
    if (!linesMode) drawSungText(current->text, sung, tail, current->x, current->y);
    if (!BallOn()) return;
    const double ballY[] = {f / 2.0 + 3, TextHeight() + 7 + f / 2.0 + 3,
                            2 * (h + 7) + f / 2.0 + 3};
    drawBall(TextSurface, platform::RoundToInt(current->x - f / 2.0), platform::RoundToInt(ballY[currentRow]), platform::RoundToInt(f / 6.0));
}

void Lyric::paintTwoLines(int index, const QString& cur, const QString& next, const QString& sung,
                          qsizetype tail, int& ballX) {
    const int mode = Theme ? Theme->DisplayMode() : 1;
    const Strip strip = placeStrip(2);
    PresentRect = strip.screen;
    newTextSurface(strip, true);
    backgroundUnder(strip);
    const int h = LineHeight();
    const int f = TextHeight();
    const int r = platform::RoundToInt(f / 6.0);
    // Where the ball stands over the line: at the start of the syllable being sung.
    const auto syllableBallX = [&](int x) {
        return platform::RoundToInt(x + 3 + sungWidth(cur, sung) -
                     TextWidth(MeasuredPart(Syllables[index].Text)) + f / 4.0);
    };
    if (mode == 0) {
        if (cur.isEmpty()) return;
        const int x = centredX(cur, false);
        const int y = platform::RoundToInt(h / 2.0);
        drawStripRows({StripRow{cur, x, y, colors_.Text}});
        drawSungText(cur, sung, tail, x, y);
        if (BallOn()) drawBall(TextSurface, syllableBallX(x), platform::RoundToInt(f / 4.0), r);
        return;
    }
    LyricLines& l = lines_;
    int currentY = 0;
    if (mode == 2) {
        if (l.NextLine != next && l.CurrentLine != cur) l.CurrentOnTop = !l.CurrentOnTop;
        currentY = l.CurrentOnTop ? 0 : h;
    }
    const bool linesMode = LinesMode();
    const bool syllableBall = BallOn() && !linesMode;
    std::vector<StripRow> rows;
    const int x = cur.isEmpty() ? 0 : centredX(cur, false);
    if (!cur.isEmpty())
        rows.push_back({cur, x, currentY, linesMode ? colors_.Highlight : colors_.Text});
    if (!next.isEmpty()) rows.push_back({next, centredX(next, false), h - currentY, colors_.Text});
    drawStripRows(rows);
    if (cur.isEmpty()) return;
    if (!linesMode) drawSungText(cur, sung, tail, x, currentY);
    if (mode == 2 && syllableBall)
        drawBall(TextSurface, platform::RoundToInt(x - f / 2.0), platform::RoundToInt(currentY + f / 2.0 + 3), r);
    if (mode == 1 && syllableBall) ballX = syllableBallX(x);
}

// Two-line mode's ball hops in a band just above the strip, over the syllable being sung. The
// band is cut to the drawing area.
void Lyric::paintBallBand(int ballX) {
    const int f = TextHeight();
    const int b = platform::RoundToInt(f / 3.0);
    const int cut = std::max(0, b - TextRect.top);
    const BlitRect band{0, TextRect.top - b + cut, drawWidth(), TextRect.top};
    const int bandHeight = band.bottom - band.top;
    if (bandHeight <= 0) return;
    stripPages_.Wait(); // a reset may free the pages the worker is still handing out
    BackBuffer.reset(drawWidth(), 2 * LineHeight());
    const BlitRect inBuffer{0, 0, drawWidth(), bandHeight};
    BackBuffer.bltClipped(inBuffer, BackgroundSurface, band);
    drawBall(BackBuffer, ballX, platform::RoundToInt(f / 6.0 + 1) - cut, platform::RoundToInt(f / 6.0));
    const BlitRect onScreen{PresentRect.left, PresentRect.top - bandHeight, PresentRect.right,
                            PresentRect.top};
    presenter_.present(onScreen, BackBuffer, inBuffer);
    layIntoSnapshot(band, BackBuffer, inBuffer);
}

} // namespace canterel
