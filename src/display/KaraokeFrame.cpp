/*
 * Lays out, hit-tests and paints the skin pieces around a karaoke window. The pictures are loaded
 * once; Lay and Hide only change the rectangles, which painting and hit tests then read, so Lay
 * must run again whenever the window's size changes.
 */
#include "display/KaraokeFrame.h"

#include "display/Indicator.h"
#include "platform/text/LeadingNumber.h"
#include "ui/SkinPictures.h"

#include <QPainter>
#include <QWidget>

namespace canterel {

KaraokeFrame::KaraokeFrame(QWidget* window, const Look& look)
    : window_(window), look_(look),
      record_(MakeIndicator(window, QStringLiteral("indicator-record"), RecordIndicatorRegion)),
      voice_(MakeIndicator(window, QStringLiteral("indicator-voice"), VoiceIndicatorRegion)) {
    // The order is the piece index that Lay, Paint and OnTopBar rely on.
    const char* const names[PieceCount] = {"karaoke-top-bar",    look.logo,
                                           "karaoke-top-left",   "karaoke-bottom-bar",
                                           "karaoke-top-right",  "karaoke-bottom-left"};
    for (int i = 0; i < PieceCount; ++i)
        pictures_[size_t(i)] = LoadSkinPart(QLatin1String(names[i]));
    grip_ = LoadSkinPart(QStringLiteral("karaoke-sizer"));
}

void KaraokeFrame::Lay(QSize size) {
    const int w = size.width(), h = size.height();
    hidden_ = false;
    pieces_[2] = QRect(0, 0, 25, TopBar);
    // Starting at 25, a width of w - 45 ends at w - 20, where the right corner begins.
    pieces_[0] = QRect(25, 0, look_.barUnderRightCorner ? w : w - 45, TopBar);
    // Centres the 67 pixel logo; halves go to the even number, so widths 301 and 303 both give
    // 118.
    pieces_[1] = QRect(static_cast<int>(platform::RoundHalfEven(w / 2.0 - 33)), 0, 67, TopBar);
    pieces_[4] = QRect(w - 20, 0, 20, TopBar);
    pieces_[5] = QRect(0, h - BottomBar, GripWidth, BottomBar);
    pieces_[3] = QRect(GripWidth, h - BottomBar, w - 2 * GripWidth, BottomBar);
    sizer_ = QRect(w - GripWidth, h - BottomBar, GripWidth, BottomBar);
}

void KaraokeFrame::Hide() {
    hidden_ = true;
    // Empty rectangles contain no point and are skipped by Paint, so hit tests and drawing need no
    // check of hidden_.
    pieces_.fill(QRect());
    sizer_ = QRect();
}

QRect KaraokeFrame::Piece(int index) const {
    return index >= 0 && index < PieceCount ? pieces_[size_t(index)] : QRect();
}

bool KaraokeFrame::OnPiece(QPoint at) const {
    for (const QRect& piece : pieces_)
        if (piece.contains(at)) return true;
    return false;
}

void KaraokeFrame::Paint(QPainter& painter) const {
    for (int i : {0, 3, 1, 2, 4, 5})
        if (!pieces_[size_t(i)].isEmpty()) painter.drawImage(pieces_[size_t(i)], pictures_[size_t(i)]);
    if (!sizer_.isEmpty()) painter.drawImage(sizer_, grip_);
}

// Reads the window's present width, so it has to be called again after a resize.
void KaraokeFrame::PlaceIndicators(bool fullScreen) const {
    for (QWidget* indicator : {record_, voice_})
        indicator->move(window_->width() - indicator->width() - IndicatorMargin,
                        fullScreen ? IndicatorMargin : IndicatorTopWindowed);
}

} // namespace canterel
