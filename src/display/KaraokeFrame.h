#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <array>

class QPainter;
class QWidget;

namespace canterel {

// The skin frame of the karaoke windows, the lyrics and the CD+G window alike: the top bar with
// its logo and corners, the bottom bar with its corner, the size grip, and the recording and
// voice indicators at the top right. Pieces by index: 0 top bar, 1 its logo, 2 top-left corner,
// 3 bottom bar, 4 top-right corner, 5 bottom-left corner.
class KaraokeFrame {
public:
    // The skin's bars above and below the window's drawing area.
    static constexpr int TopBar = 20;
    static constexpr int BottomBar = 17;
    static constexpr int PieceCount = 6;

    // Where the two windows' frames differ.
    struct Look {
        const char* logo;                // the skin part of the top bar's logo piece
        bool barUnderRightCorner = false; // the top bar runs the window's whole width on
    };

    // Makes the indicators, hidden, as children of `window`.
    KaraokeFrame(QWidget* window, const Look& look);

    // Lays the pieces along the edges of a window of this size.
    void Lay(QSize size);
    // Takes the pieces away for full screen.
    void Hide();
    bool Hidden() const { return hidden_; }

    // A piece in client pixels; empty while hidden or out of range.
    QRect Piece(int index) const;
    QRect Sizer() const { return sizer_; }
    // The top bar and its logo drag the window.
    bool OnTopBar(QPoint at) const { return pieces_[0].contains(at) || pieces_[1].contains(at); }
    bool OnPiece(QPoint at) const;

    // The bars first, then the logo over the top bar and the corners; the bars stretch.
    void Paint(QPainter& painter) const;

    QWidget* RecordIndicator() const { return record_; }
    QWidget* VoiceIndicator() const { return voice_; }
    // Top right, clear of the frame; nearer the top in full screen, which has no frame.
    void PlaceIndicators(bool fullScreen) const;

private:
    static constexpr int GripWidth = 15;
    static constexpr int IndicatorMargin = 10;
    static constexpr int IndicatorTopWindowed = 30;

    QWidget* window_;
    Look look_;
    QWidget* record_;
    QWidget* voice_;
    std::array<QImage, PieceCount> pictures_;
    QImage grip_;
    std::array<QRect, PieceCount> pieces_{};
    QRect sizer_;
    bool hidden_ = false;
};

} // namespace canterel
