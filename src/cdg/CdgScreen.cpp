/*
 * Keeps the CD+G screen as a grid of palette indices and changes it packet by packet. Execute
 * picks the handler for a graphics packet, and the handler updates the grid, the palette or the
 * scroll offsets. Tile blocks draw just the pixels they touch, while scrolls and colour tables
 * repaint everything through RedrawScreen, which reads the model, so the model must be changed
 * first. Colours stay indices until they are drawn; that lets a new palette recolour pixels
 * already on the screen.
 */
#include "cdg/CdgScreen.h"

#include "platform/text/LeadingNumber.h"

#include <cstring>
#include <stdexcept>

namespace canterel {
namespace {

// Both ends of the range are allowed.
void checkRange(int value, int low, int high) {
    if (value < low || value > high) throw std::out_of_range("CD+G screen index out of range");
}

} // namespace

// The other fourteen switches start off, so tile blocks on channels 2 to 15 are ignored until
// SetShowChannel turns them on.
CdgScreen::CdgScreen(CdgScreenPicture& picture) : picture_(picture) {
    showChannel_[0] = showChannel_[1] = true;
}

bool CdgScreen::ShowChannel(int index) const {
    checkRange(index, 0, 15);
    return showChannel_[static_cast<size_t>(index)];
}

void CdgScreen::SetShowChannel(int index, bool on) {
    checkRange(index, 0, 15);
    showChannel_[static_cast<size_t>(index)] = on;
}

std::uint32_t CdgScreen::CDGPalette(int index) const {
    checkRange(index, 0, 15);
    return palette_[static_cast<size_t>(index)];
}

void CdgScreen::SetCDGPalette(int index, std::uint32_t rgb) {
    checkRange(index, 0, 15);
    palette_[static_cast<size_t>(index)] = rgb;
}

// Tiles count from 0 but the pixels inside a tile from 1. Column 2, row 1, xPixel 1, yPixel 12 is
// screen pixel (12, 23).
std::int32_t CdgScreen::CDGColorGrid(int column, int row, int xPixel, int yPixel) const {
    checkRange(column, 0, TileColumns - 1);
    checkRange(row, 0, TileRows - 1);
    checkRange(xPixel, 1, 6);
    checkRange(yPixel, 1, 12);
    return Pixel(column * 6 + xPixel - 1, row * 12 + yPixel - 1);
}

void CdgScreen::SetCDGColorGrid(int column, int row, int xPixel, int yPixel, std::int32_t value) {
    checkRange(column, 0, TileColumns - 1);
    checkRange(row, 0, TileRows - 1);
    checkRange(xPixel, 1, 6);
    checkRange(yPixel, 1, 12);
    // Only the low four bits are kept, so 17 is stored as 1. Every grid value must stay within 0
    // to 15, since it indexes the palette and fills half a byte in the bitmap.
    cell(column * 6 + xPixel - 1, row * 12 + yPixel - 1) = static_cast<std::uint8_t>(value & 15);
}

// Twelve bits of two six-bit bytes: four each of red, green and blue, scaled to 0..255.
std::uint32_t CdgScreen::CDGColorIndex(int first, int second) {
    checkRange(first, 0, 63);
    checkRange(second, 0, 63);
    // Green is split over the two bytes. With first 45 (101101) and second 30 (011110), red is 11,
    // green 5 and blue 14, which times 17 give 187, 85 and 238; 15 gives the full 255.
    const std::uint32_t red = 17u * static_cast<std::uint32_t>(first >> 2);
    const std::uint32_t green =
        17u * static_cast<std::uint32_t>(((first & 3) << 2) | (second >> 4));
    const std::uint32_t blue = 17u * static_cast<std::uint32_t>(second & 15);
    return red + 256 * green + 65536 * blue;
}

// For example, 5 gives "000101".
QString CdgScreen::CDGRowData(int row) {
    checkRange(row, 0, 63);
    return QString::number(row, 2).rightJustified(6, u'0');
}

void CdgScreen::Execute(const CdgPacket& packet, bool draw) {
    if (packet.Command() != CdgGraphicsCommand) return;
    switch (packet.Instruction()) {
    case MemoryPresetInstruction:
        if (packet.Data(1) == 0) // the repeats a disc sends after a preset are skipped
            MemoryPreset(packet, draw);
        break;
    case BorderPresetInstruction:
        DrawBorder(palette_[packet.Data(0) & 15]);
        break;
    case TileBlockNormal:
    case TileBlockXor:
        // Both forms must leave the same grid, or a screen rebuilt by a seek would differ from the
        // replayed one.
        draw ? TileBlock(packet) : TileBlockToGrid(packet);
        break;
    case ScrollPresetInstruction:
        ScrollPreset(packet, draw);
        break;
    case ScrollCopyInstruction:
        ScrollCopy(packet, draw);
        break;
    case TransparentColour:
        // Only the border changes here: it takes the present colour of entry 0.
        DrawBorder(palette_[0]);
        break;
    case LoadColorTableLow:
    case LoadColorTableHigh:
        LoadColorTable(packet, packet.Instruction() == LoadColorTableLow, draw);
        break;
    default:
        break;
    }
}

// In the grid only x 6 to 293 and y 12 to 203 are set. The outermost tiles keep their indices,
// which a later scroll can bring inwards.
void CdgScreen::MemoryPreset(const CdgPacket& packet, bool draw) {
    const std::uint8_t colour = packet.Data(0) & 15;
    if (draw) picture_.SetBackground(palette_[colour]);
    for (int y = 12; y < Height - 12; ++y)
        for (int x = 6; x < Width - 6; ++x)
            cell(x, y) = colour;
}

// An empty result tells both tile handlers to leave the screen alone. Masking the channel keeps
// the array index within its 16 switches.
std::optional<CdgScreen::Tile> CdgScreen::tileOf(const CdgPacket& packet) const {
    if (!showChannel_[packet.Channel() & 15]) return std::nullopt;
    const Tile tile{static_cast<std::uint8_t>(packet.Data(0) & 15),
                    static_cast<std::uint8_t>(packet.Data(1) & 15), packet.Data(2), packet.Data(3),
                    packet.Instruction() == TileBlockXor};
    // The bytes allow rows and columns up to 63; a tile past the grid is ignored.
    if (tile.row >= TileRows || tile.column >= TileColumns) return std::nullopt;
    return tile;
}

// Works through the tile's twelve lines, one data byte each from Data(4) on. It does not call
// Refresh; the picture gathers the changed area until TakeChanged is asked for it.
void CdgScreen::TileBlock(const CdgPacket& packet) {
    const auto tile = tileOf(packet);
    if (!tile) return;
    const auto [c0, c1, row, column, xorMode] = *tile;
    const int x0 = column * 6;
    for (int r = 0; r < 12; ++r) {
        const int y = row * 12 + r;
        const std::uint8_t bits = packet.Data(4 + r) & 0x3F;
        // A line of one colour is drawn with a single fill. XOR cannot take this way, because each
        // pixel's result also depends on what was there.
        if (!xorMode && (bits == 0 || bits == 63)) {
            const std::uint8_t colour = bits == 0 ? c0 : c1;
            drawLine(x0, y, colour);
            for (int k = 0; k < 6; ++k)
                cell(x0 + k, y) = colour;
            continue;
        }
        for (int k = 0; k < 6; ++k) {
            const std::uint8_t old = cell(x0 + k, y);
            // Bit 5 is the leftmost pixel, so 100000 sets only k = 0 to c1.
            std::uint8_t colour = ((bits >> (5 - k)) & 1) ? c1 : c0;
            // XOR with the same index twice restores the pixel: 5 over 3 gives 6, and 5 over 6
            // gives 3 again. Two four-bit indices cannot give more than 15.
            if (xorMode) colour ^= old;
            if (colour != old) {
                cell(x0 + k, y) = colour;
                drawPixel(x0 + k, y, colour);
            }
        }
    }
}

// Bit order and XOR rule are those of TileBlock; a change to one has to be made in the other.
void CdgScreen::TileBlockToGrid(const CdgPacket& packet) {
    const auto tile = tileOf(packet);
    if (!tile) return;
    const auto [c0, c1, row, column, xorMode] = *tile;
    for (int r = 0; r < 12; ++r) {
        const std::uint8_t bits = packet.Data(4 + r) & 0x3F;
        for (int k = 0; k < 6; ++k) {
            std::uint8_t& c = cell(column * 6 + k, row * 12 + r);
            const std::uint8_t colour = ((bits >> (5 - k)) & 1) ? c1 : c0;
            c = xorMode ? static_cast<std::uint8_t>(colour ^ c) : colour;
        }
    }
}

void CdgScreen::ScrollPreset(const CdgPacket& packet, bool draw) {
    scroll(packet, draw, true);
}

void CdgScreen::ScrollCopy(const CdgPacket& packet, bool draw) {
    scroll(packet, draw, false);
}

// A move places the picture at the new offset also without drawing, so that a rebuilt screen
// stands where the replay would have put it.
void CdgScreen::scroll(const CdgPacket& packet, bool draw, bool preset) {
    const std::uint8_t fill = packet.Data(0) & 15;
    // Bits 4 and 5 hold the move, the low four bits the offset: 0x23 means move one tile left and
    // then stand 3 pixels further left. The offset is stored first because the column handlers end
    // by placing the picture with it. For a move of 3 the offset is stored but nothing is moved or
    // placed.
    const int h = (packet.Data(1) >> 4) & 3;
    const int v = (packet.Data(2) >> 4) & 3;
    scrollOffsetH_ = packet.Data(1) & 15;
    if (h == 0)
        placeLeft();
    else if (h == 1 || h == 2)
        preset ? ScrollColumnsPreset(h == 2, fill, draw) : ScrollColumnsCopy(h == 2, draw);
    scrollOffsetV_ = packet.Data(2) & 15;
    if (v == 0)
        placeTop();
    else if (v == 1 || v == 2)
        ScrollRows(v == 2, draw, preset ? fill : -1);
}

// Moves every tile column one place (border tiles included); `incoming` is the column of
// pixels that enters at the freed side.
void CdgScreen::moveColumns(bool left, const std::uint8_t* incoming) {
    // `incoming` holds Height * 6 bytes, six per line, and must not point into the grid, which is
    // overwritten here. The ranges shifted within a line overlap, so memmove is needed.
    for (int y = 0; y < Height; ++y) {
        std::uint8_t* line = &cell(0, y);
        if (left) {
            std::memmove(line, line + 6, Width - 6);
            std::memcpy(line + Width - 6, incoming + y * 6, 6);
        } else {
            std::memmove(line + 6, line, Width - 6);
            std::memcpy(line, incoming + y * 6, 6);
        }
    }
}

void CdgScreen::ScrollColumnsPreset(bool left, std::uint8_t fill, bool draw) {
    std::array<std::uint8_t, Height * 6> incoming;
    incoming.fill(fill);
    moveColumns(left, incoming.data());
    if (draw) RedrawScreen();
    placeLeft();
}

void CdgScreen::ScrollColumnsCopy(bool left, bool draw) {
    std::array<std::uint8_t, Height * 6> leaving;
    const int from = left ? 0 : Width - 6;
    // The leaving column is saved before moveColumns overwrites it. The copy is a rotation: 50
    // moves the same way bring the grid back.
    for (int y = 0; y < Height; ++y)
        std::memcpy(leaving.data() + y * 6, &cell(from, y), 6);
    moveColumns(left, leaving.data());
    if (draw) RedrawScreen();
    placeLeft();
}

// Moves every tile row one place; the freed row is filled with `fill`, or, when it is -1,
// takes the row that left at the other side.
void CdgScreen::ScrollRows(bool up, bool draw, int fill) {
    // Lines lie one after another in the grid, so a tile row is one block of 3600 bytes and the
    // other 61200 move in one go. The incoming row must be ready before that, as the move
    // overwrites the row that leaves.
    constexpr size_t rowBytes = Width * 12;
    std::array<std::uint8_t, rowBytes> incoming;
    if (fill >= 0)
        incoming.fill(static_cast<std::uint8_t>(fill));
    else
        std::memcpy(incoming.data(), &cell(0, up ? 0 : Height - 12), rowBytes);
    if (up) {
        std::memmove(&cell(0, 0), &cell(0, 12), grid_.size() - rowBytes);
        std::memcpy(&cell(0, Height - 12), incoming.data(), rowBytes);
    } else {
        std::memmove(&cell(0, 12), &cell(0, 0), grid_.size() - rowBytes);
        std::memcpy(&cell(0, 0), incoming.data(), rowBytes);
    }
    if (draw) RedrawScreen();
    placeTop();
}

// A larger offset moves the picture left: offset 3 at scale 2 gives -6.
void CdgScreen::placeLeft() {
    picture_.MoveLeft(static_cast<int>(platform::RoundHalfEven(
        0 - scrollOffsetH_ * static_cast<double>(picture_.ScreenScaleX()))));
}

// Measured from the home top, so with home 20, scale 2 and offset 5 the top is 10.
void CdgScreen::placeTop() {
    picture_.MoveTop(static_cast<int>(platform::RoundHalfEven(
        picture_.HomeTop() - scrollOffsetV_ * static_cast<double>(picture_.ScreenScaleY()))));
}

// Each colour takes two data bytes: k = 3 reads Data(6) and Data(7) into entry 3 or 11. The masks
// keep CDGColorIndex from throwing. The border colour is stored as RGB, not as an index, so a new
// table leaves it unchanged.
void CdgScreen::LoadColorTable(const CdgPacket& packet, bool low, bool draw) {
    const int base = low ? 0 : 8;
    for (int k = 0; k < 8; ++k)
        palette_[static_cast<size_t>(base + k)] =
            CDGColorIndex(packet.Data(2 * k) & 0x3F, packet.Data(2 * k + 1) & 0x3F);
    if (draw) RedrawScreen();
}

} // namespace canterel
