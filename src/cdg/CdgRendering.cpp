// Drawing the CD+G screen: single pixels while the replay runs, the whole screen from its
// bitmap when a scroll, a colour table or a seek changes everything, and the border on top.
#include "cdg/CdgScreen.h"
#include "platform/text/LeadingNumber.h"

#include <QtEndian>

namespace canterel {
namespace {

constexpr int BitmapHeaderSize = 40;
constexpr int ColourTableSize = 16 * 4;
// All 152 bytes of a line count: the pixels fill 300 / 2 = 150 and the last two stay 0.
constexpr int LineBytes = 152; // 300 pixels of 4 bits, padded to a multiple of 4
constexpr int PixelBytes = LineBytes * CdgScreen::Height;

void put32(QByteArray& out, int offset, quint32 value) {
    qToLittleEndian(value, out.data() + offset);
}

void put16(QByteArray& out, int offset, quint16 value) {
    qToLittleEndian(value, out.data() + offset);
}

} // namespace

// Header fields that are not written keep the 0 of the initial fill, among them the compression
// field, where 0 means uncompressed pixels. The whole is 40 + 64 + 152 * 216 = 32936 bytes, the
// least that ScreenBitmapToImage decodes.
QByteArray BuildScreenBitmap(const CdgScreen& screen) {
    QByteArray out(BitmapHeaderSize + ColourTableSize + PixelBytes, '\0');
    put32(out, 0, BitmapHeaderSize);
    put32(out, 4, CdgScreen::Width);
    put32(out, 8, CdgScreen::Height); // positive: lines stored bottom-up
    put16(out, 12, 1);
    put16(out, 14, 4);
    put32(out, 20, PixelBytes);
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t rgb = screen.CDGPalette(i);
        char* entry = out.data() + BitmapHeaderSize + i * 4;
        // The palette keeps red in the low byte while the bitmap wants blue first, so the bytes
        // are turned round: 0x0000FF, pure red, is stored as 0, 0, 255, 0.
        entry[0] = static_cast<char>((rgb >> 16) & 0xFF);
        entry[1] = static_cast<char>((rgb >> 8) & 0xFF);
        entry[2] = static_cast<char>(rgb & 0xFF);
    }
    auto* pixels = reinterpret_cast<std::uint8_t*>(out.data() + BitmapHeaderSize + ColourTableSize);
    for (int y = 0; y < CdgScreen::Height; ++y) {
        std::uint8_t* line = pixels + (CdgScreen::Height - 1 - y) * LineBytes;
        for (int x = 0; x < CdgScreen::Width; x += 2)
            line[x / 2] =
                static_cast<std::uint8_t>((screen.Pixel(x, y) << 4) | screen.Pixel(x + 1, y));
    }
    return out;
}

QImage ScreenBitmapToImage(const QByteArray& bitmap) {
    QImage image(CdgScreen::Width, CdgScreen::Height, QImage::Format_RGB32);
    if (bitmap.size() < BitmapHeaderSize + ColourTableSize + PixelBytes) return image;
    const auto* table =
        reinterpret_cast<const std::uint8_t*>(bitmap.constData() + BitmapHeaderSize);
    QRgb colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = qRgb(table[i * 4 + 2], table[i * 4 + 1], table[i * 4]);
    const auto* pixels = table + ColourTableSize;
    for (int y = 0; y < CdgScreen::Height; ++y) {
        const std::uint8_t* line = pixels + (CdgScreen::Height - 1 - y) * LineBytes;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < CdgScreen::Width; ++x)
            out[x] = colours[(x % 2 == 0) ? (line[x / 2] >> 4) : (line[x / 2] & 15)];
    }
    return image;
}

// The rectangle of CD+G pixels `x` to `x + count - 1` on line `y`, from their first start to the
// next pixel's.
void CdgScreen::drawPixels(int x, int y, int count, std::uint8_t index) {
    // FillRect includes both corners, hence one less than the next start. At scale 1.5, column 1
    // covers only picture column 2, and column 3 covers 4 and 5, so neighbours neither overlap nor
    // leave a gap.
    const int right = picture_.ColumnStart(x + count) - 1;
    const int bottom = picture_.LineStart(y + 1) - 1;
    const int left = picture_.ColumnStart(x);
    const int top = picture_.LineStart(y);
    // Below scale 1 a pixel may have no place of its own.
    if (right < left || bottom < top) return;
    picture_.FillRect(left, top, right, bottom, palette_[index]);
}

void CdgScreen::drawPixel(int x, int y, std::uint8_t index) {
    drawPixels(x, y, 1, index);
}

void CdgScreen::drawLine(int x0, int y, std::uint8_t index) {
    drawPixels(x0, y, 6, index);
}

// Strips of 6 columns and 12 lines are scaled with the picture. The far corners `w` and `h` lie
// one past the last pixel; FillRect clips them. Refresh comes last so that all four strips show
// together.
void CdgScreen::paintBorder() {
    const int w = picture_.Width();
    const int h = picture_.Height();
    const int r6 = static_cast<int>(platform::RoundHalfEven(6 * picture_.ScreenScaleX()));
    const int r12 = static_cast<int>(platform::RoundHalfEven(12 * picture_.ScreenScaleY()));
    picture_.FillRect(0, 0, r6 + 1, h, borderColor_);
    picture_.FillRect(w - r6 - 1, 0, w, h, borderColor_);
    picture_.FillRect(0, 0, w, r12 + 1, borderColor_);
    picture_.FillRect(0, h - 1 - r12, w, h, borderColor_);
    picture_.Refresh();
}

void CdgScreen::DrawBorder(std::uint32_t rgb) {
    borderColor_ = rgb;
    paintBorder();
}

// The blit covers the old border, so the border has to be painted after it; paintBorder also does
// the refresh. Only a scale of exactly 1 both ways copies pixels unstretched.
void CdgScreen::RedrawScreen() {
    const QImage image = ScreenBitmapToImage(BuildScreenBitmap(*this));
    const bool unscaled = picture_.ScreenScaleX() == 1.0f && picture_.ScreenScaleY() == 1.0f;
    picture_.Blit(image, !unscaled);
    paintBorder();
}

// The channel switches are left as they are. The picture goes back to its home place here because
// its position would otherwise keep the old scroll offset.
void CdgScreen::ResetModel() {
    grid_.fill(0);
    palette_.fill(0);
    borderColor_ = 0;
    scrollOffsetH_ = 0;
    scrollOffsetV_ = 0;
    picture_.MoveLeft(0);
    picture_.MoveTop(picture_.HomeTop());
}

// Unlike ResetModel, this keeps the scroll offsets and the picture's place.
void CdgScreen::ClearScreen() {
    picture_.FillRect(0, 0, Width - 1, Height - 1, 0);
    grid_.fill(0);
    palette_.fill(0);
    DrawBorder(0);
    picture_.FillRect(0, 0, Width * static_cast<double>(picture_.ScreenScaleX()),
                      Height * static_cast<double>(picture_.ScreenScaleY()), 0);
    picture_.Refresh();
}

} // namespace canterel
