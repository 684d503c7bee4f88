#pragma once

#include "cdg/CdgPacketFile.h"
#include "cdg/CdgScreenPicture.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace canterel {

// The CD+G screen: 300 x 216 pixels in 50 x 18 tiles of 6 x 12, each pixel a palette index,
// with the palette, the channel switches, the border colour and the smooth-scroll offsets, and
// one handler per graphics instruction. A handler draws into the screen picture when `draw` is
// true (the replay) and only changes the model when it is false (the seek rebuild).
class CdgScreen {
public:
    static constexpr int Width = 300;
    static constexpr int Height = 216;
    static constexpr int TileColumns = 50;
    static constexpr int TileRows = 18;

    explicit CdgScreen(CdgScreenPicture& picture);

    // The model's accessors; an index outside its range throws std::out_of_range.
    bool ShowChannel(int index) const;
    void SetShowChannel(int index, bool on);
    std::uint32_t CDGPalette(int index) const;
    void SetCDGPalette(int index, std::uint32_t rgb);
    std::int32_t CDGColorGrid(int column, int row, int xPixel, int yPixel) const;
    void SetCDGColorGrid(int column, int row, int xPixel, int yPixel, std::int32_t value);
    static std::uint32_t CDGColorIndex(int first, int second);
    static QString CDGRowData(int row);
    std::uint32_t CdgBorderColor() const { return borderColor_; }
    int ScrollOffsetH() const { return scrollOffsetH_; }
    int ScrollOffsetV() const { return scrollOffsetV_; }
    // The palette index of screen pixel (x, y).
    std::uint8_t Pixel(int x, int y) const { return grid_[static_cast<size_t>(y * Width + x)]; }

    // Runs one normalised packet as the replay does: graphics packets only, and a memory
    // preset only when it is not one of its repeats.
    void Execute(const CdgPacket& packet, bool draw);

    // Instruction handlers.
    void MemoryPreset(const CdgPacket& packet, bool draw);
    void DrawBorder(std::uint32_t rgb);
    // The border colour changes in the model only; the next redraw paints it.
    void SetBorderColor(std::uint32_t rgb) { borderColor_ = rgb; }
    void TileBlock(const CdgPacket& packet);
    void TileBlockToGrid(const CdgPacket& packet);
    void ScrollPreset(const CdgPacket& packet, bool draw);
    void ScrollCopy(const CdgPacket& packet, bool draw);
    void LoadColorTable(const CdgPacket& packet, bool low, bool draw);

    // Drawing of the whole screen.
    void RedrawScreen();
    void ClearScreen();
    // The model as a song starts it: every pixel, colour and the border black, no scroll
    // offset. Nothing is drawn.
    void ResetModel();

    CdgScreenPicture& Picture() { return picture_; }

private:
    // The operands of a tile block that is decoded: its channel is on and it lies on the grid.
    struct Tile {
        std::uint8_t c0;
        std::uint8_t c1;
        int row;
        int column;
        bool xorMode;
    };
    std::optional<Tile> tileOf(const CdgPacket& packet) const;
    std::uint8_t& cell(int x, int y) { return grid_[static_cast<size_t>(y * Width + x)]; }
    void scroll(const CdgPacket& packet, bool draw, bool preset);
    void ScrollColumnsPreset(bool left, std::uint8_t fill, bool draw);
    void ScrollColumnsCopy(bool left, bool draw);
    void ScrollRows(bool up, bool draw, int fill);
    void moveColumns(bool left, const std::uint8_t* incoming);
    void placeLeft();
    void placeTop();
    void drawPixels(int x, int y, int count, std::uint8_t index);
    void drawPixel(int x, int y, std::uint8_t index);
    void drawLine(int x0, int y, std::uint8_t index);
    void paintBorder();

    CdgScreenPicture& picture_;
    std::array<std::uint8_t, Width * Height> grid_{};
    std::array<std::uint32_t, 16> palette_{};
    std::array<bool, 16> showChannel_{};
    std::uint32_t borderColor_ = 0;
    int scrollOffsetH_ = 0;
    int scrollOffsetV_ = 0;
};

// The screen as a 4-bit bottom-up device-independent bitmap: a 40-byte header, 16 colour-table
// entries (blue, green, red, 0) and 216 lines of 152 bytes.
QByteArray BuildScreenBitmap(const CdgScreen& screen);
// The 300 x 216 picture such a bitmap shows.
QImage ScreenBitmapToImage(const QByteArray& bitmap);

} // namespace canterel
