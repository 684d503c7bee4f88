// The title screen shown before the first syllable: the song's artist and title, centred one
// above the other in a strip placed like the lyric lines.
#include "display/FullScreen.h"
#include "settings/ThemeClass.h"
#include "display/Lyric.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/SongTitleText.h"
#include "platform/text/LeadingNumber.h"

#include <QStringList>
#include <cmath>

namespace canterel {

namespace {

constexpr int SmallestTitleFontSize = 1;

// The two lines of the title screen: the artist and the title of "artist|title"; a title of any
// other number of parts shows its first part alone.
std::pair<QString, QString> TitleLines(const QString& songTitle) {
    const QStringList parts = songTitle.split(QLatin1Char('|'));
    return {parts[0], parts.size() == 2 ? parts[1] : QString()};
}

// Shrinks the karaoke font a point at a time until `text` is narrower than `limit`.
void ShrinkToWidth(const QString& text, double limit) {
    if (Lyric::TextWidth(text) <= limit) return;
    int size = KaraokeFont.pointSize();
    while (size > SmallestTitleFontSize && Lyric::TextWidth(text) >= limit)
        KaraokeFont.setPointSize(--size);
}

} // namespace

void Lyric::PaintTitle() {
    UpdateColors();
    SongTitle = TitleScreenSongTitle(OpenSongTags ? &*OpenSongTags : nullptr);
    if (SongTitle.isEmpty() || TitleShown != 0) return;
    const DrawingScope drawing(*this);
    auto [first, second] = TitleLines(SongTitle);
    TitleShown = 1;

    const Strip strip = placeStrip(3); // measured at the font's own size
    PaintWindowRect = rect();
    const int top =
        strip.screen.top - PaintWindowRect.top() - (FullScreen ? 0 : KaraokeFrame::TopBar);
    TextRect = {0, top, width(), top + strip.height};
    PresentRect = strip.screen;
    if (!Theme || !Theme->ShowLyricsTitle()) return showBareStrip(strip);
    const int h = LineHeight();
    const int entrySize = KaraokeFont.pointSize();
    ShrinkToWidth(TextWidth(first) >= TextWidth(second) ? first : second, width() / 4.0 * 3);

    newTextSurface(strip, true);
    backgroundUnder(strip);
    const int y1 = static_cast<int>(platform::RoundHalfEven(h / 2.0));
    if (!first.isEmpty()) {
        const int x1 = centredX(first, false);
        DrawOutlinedText(first, x1, y1);
        drawRowText(first, x1, y1, colors_.Text);
    }
    if (!second.isEmpty()) {
        const int x2 = centredX(second, false);
        DrawOutlinedText(second, x2, 3 * y1);
        drawRowText(second, x2, 3 * y1, colors_.Text);
    }
    BackBuffer.blt({}, TextSurface, {}, Surface::Blit::KeySource);
    presenter_.present(strip.screen, BackBuffer);
    snapshotFromBackground();
    layIntoSnapshot(TextRect, BackBuffer);
    KaraokeFont.setPointSize(entrySize);
}

// The title strip without a title: the background shows there, copied straight from it. The
// text strip, which a picture's transition lays over every frame until the first syllable, is
// left blank: it may still hold the last song's lines, or this song's before a seek back. A
// window that has drawn no strip yet (at the song's start, while it is being shown) makes none.
void Lyric::showBareStrip(const Strip& strip) {
    const BlitRect under{0, strip.y0, drawWidth(), strip.y0 + strip.height};
    snapshotFromBackground();
    if (!TextSurface.isNull()) newTextSurface(strip, true);
    if (!BackgroundSurface.holds(under) || BackgroundSurface.width() != drawWidth()) {
        backgroundUnder(strip);
        presenter_.present(strip.screen, BackBuffer);
        layIntoSnapshot(TextRect, BackBuffer);
        return;
    }
    presenter_.present(strip.screen, BackgroundSurface, under);
}

} // namespace canterel
