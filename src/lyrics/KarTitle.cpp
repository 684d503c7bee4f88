#include "lyrics/KarTitle.h"

#include "lyrics/MidiSongData.h"
#include "lyrics/SongFileBytes.h"
#include "platform/text/CodePage.h"

#include <array>
#include <optional>

namespace canterel {
namespace {

// The "@T" texts are searched from this byte on (0-based), past the file header.
constexpr qsizetype FirstSearchIndex = 20;
constexpr int TitleTextsLookedAt = 3;

bool isWordSeparator(QChar c) {
    const char16_t u = c.unicode();
    return u == 0 || u == ' ' || (u >= 9 && u <= 13);
}

// The event text after "@T" when the "@T" at `at` opens a text meta event (FF 01 length);
// nullopt when it is any other occurrence.
std::optional<QString> titleTextAt(const QByteArray& data, qsizetype at) {
    if (at < 3 || static_cast<unsigned char>(data[at - 3]) != 0xFF || data[at - 2] != 0x01)
        return std::nullopt;
    const int eventLength = static_cast<unsigned char>(data[at - 1]);
    const qsizetype textLength = std::max(0, eventLength - 2);
    const QByteArray bytes = data.mid(at + 2, textLength);
    return ProperCase(platform::DecodeFileText(bytes, false));
}

} // namespace

QString ProperCase(const QString& text) {
    QString result = text;
    bool wordStart = true;
    for (QChar& c : result) {
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = isWordSeparator(c);
    }
    return result;
}

void MidiRead::setFilename(const QString& path) {
    filename_ = path;
    ParseKarTags();
}

std::array<QString, 3> KarTitleTexts(const QByteArray& data) {
    std::array<QString, TitleTextsLookedAt> found;
    int count = 0;
    qsizetype from = FirstSearchIndex;
    for (int pass = 0; pass < TitleTextsLookedAt; ++pass) {
        const qsizetype at = IndexOf(data, "@T", from);
        if (at < 0) continue;
        if (const auto text = titleTextAt(data, at)) found[count++] = *text;
        from = at + 1;
    }
    return found;
}

void MidiRead::ParseKarTags() {
    QByteArray data;
    if (!ReadMidiFileBytes(filename_, data)) return;
    const std::array<QString, 3> found = KarTitleTexts(data);
    if (!found[0].isEmpty()) {
        title_ = found[0];
        artist_ = found[1];
    }
}

} // namespace canterel
