// The karaoke window's skin: the pieces of its top and bottom bars and the size grip, laid out
// along the window's edges in a window and hidden in full screen.
#include "ui/WindowShapes.h"
#include "display/Lyric.h"
#include "platform/text/LeadingNumber.h"

#include <QPainter>

namespace canterel {

namespace {

constexpr int TopHeight = 20;
constexpr int BottomHeight = 17;
constexpr int GripWidth = 15;
constexpr int PieceCount = 6;

// The skin picture of each piece, by its index, and of the size grip.
const std::array<const char*, PieceCount> PieceNames = {
    "karaoke-top-bar",    "karaoke-top-logo",  "karaoke-top-left",
    "karaoke-bottom-bar", "karaoke-top-right", "karaoke-bottom-left"};

const QImage& piecePicture(int index) {
    static const std::array<QImage, PieceCount + 1> pictures = [] {
        std::array<QImage, PieceCount + 1> loaded;
        for (int i = 0; i < PieceCount; ++i)
            loaded[static_cast<size_t>(i)] = LoadSkinPart(QString::fromLatin1(PieceNames[i]));
        loaded[PieceCount] = LoadSkinPart(QStringLiteral("karaoke-sizer"));
        return loaded;
    }();
    return pictures[static_cast<size_t>(index)];
}

} // namespace

void Lyric::LyricBorders(bool hidden) {
    bordersHidden_ = hidden;
    if (hidden) {
        update();
        SetRectRegion(this);
        return;
    }
    const int w = width(), h = height();
    const int logoLeft = static_cast<int>(platform::RoundHalfEven(w / 2.0 - 33));
    brd_[2] = QRect(0, 0, 25, TopHeight);
    brd_[0] = QRect(25, 0, w - 45, TopHeight);
    brd_[1] = QRect(logoLeft, 0, 67, TopHeight);
    brd_[4] = QRect(w - 20, 0, 20, TopHeight);
    brd_[5] = QRect(0, h - BottomHeight, GripWidth, BottomHeight);
    brd_[3] = QRect(GripWidth, h - BottomHeight, w - 2 * GripWidth, BottomHeight);
    sizer_ = QRect(w - GripWidth, h - BottomHeight, GripWidth, BottomHeight);
    update();
}

QRect Lyric::BRD(int index) const {
    return index >= 0 && index < PieceCount ? brd_[static_cast<size_t>(index)] : QRect();
}

// The bars first, then the logo over the top bar and the corners; the bars stretch.
void Lyric::paintBorders(QPainter& painter) const {
    if (bordersHidden_) return;
    for (int i : {0, 3, 1, 2, 4, 5})
        painter.drawImage(brd_[static_cast<size_t>(i)], piecePicture(i));
    painter.drawImage(sizer_, piecePicture(PieceCount));
}

} // namespace canterel
