/*
 * Finds, reads, writes and removes the text block of channel settings that can follow the MIDI
 * data of a song file, working on byte arrays alone. To read, SettingsBlockText cuts the block out
 * of the file and ParseSettingsBlock turns that text into sixteen channel lines. To write,
 * SettingsBlockBytes makes the block and FileWithSettingsBlock puts it into the file's bytes.
 * SettingsBlockPoint looks for the start marker alone, while the text, replace and remove calls go
 * through lastBlock and need both markers in order.
 */
#include "midi/MidiSettingsBlock.h"

#include "lyrics/SongFileBytes.h"
#include "platform/text/LeadingNumber.h"

#include <QList>
#include <limits>

namespace canterel {

namespace {

constexpr char LineEnd[] = "\r\n";
// What follows an old block is written again only when it is more than a line end and a little.
constexpr qsizetype MinKeptTail = 4;

// Where the last block lies: the marker's and the end marker's 0-based positions.
struct BlockPlace {
    qsizetype begin = -1;
    qsizetype end = -1;
};

// A missing end marker gives -1, which is below the start and so fails the same test as an end
// before the start. The start marker's text does not occur within the end marker's, so the two
// searches cannot meet.
std::optional<BlockPlace> lastBlock(const QByteArray& file) {
    const BlockPlace place{LastIndexOf(file, SettingsBlockMarker),
                           LastIndexOf(file, SettingsBlockEndMarker)};
    if (place.begin < 0 || place.end < place.begin) return std::nullopt;
    return place;
}

// What follows the end marker and its line end.
QByteArray tailAfter(const QByteArray& file, const BlockPlace& place) {
    // sizeof counts the closing zero of the array, hence the - 1: the marker's 12 characters are
    // skipped.
    qsizetype from = place.end + qsizetype(sizeof SettingsBlockEndMarker) - 1;
    if (file.mid(from, 2) == LineEnd) from += 2;
    return file.mid(from);
}

// A whole number of the block, written by us in plain decimal; anything else is not one.
template <typename T> std::optional<T> blockNumber(const QByteArray& field) {
    const QByteArray text = field.trimmed();
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // Checked before the cast, which would otherwise change the value: 40000 is refused for a
    // qint16.
    if (!ok || value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(value);
}

std::optional<ChannelSetting> parseLine(const QByteArray& text, int channel) {
    const QByteArray name = "ch" + QByteArray::number(channel).rightJustified(2, '0');
    const qsizetype at = text.indexOf(name);
    if (at < 0) return std::nullopt;
    const qsizetype lineEnd = text.indexOf(LineEnd, at);
    if (lineEnd < 0) return std::nullopt;
    // The character after the name is skipped without a look at it. For "ch05=1,0,100,64,24" at 0
    // the value starts at 5 and splits into on 1, transpose 0, volume 100, balance 64, instrument
    // 24.
    const qsizetype valueAt = at + name.size() + 1; // past "="
    if (lineEnd <= valueAt) return std::nullopt;
    const QList<QByteArray> fields = text.mid(valueAt, lineEnd - valueAt).split(',');
    if (fields.size() < 5) return std::nullopt;
    const auto transpose = blockNumber<qint32>(fields[1]);
    const auto volume = blockNumber<qint16>(fields[2]);
    const auto balance = blockNumber<qint16>(fields[3]);
    const auto instrument = blockNumber<qint16>(fields[4]);
    if (!transpose || !volume || !balance || !instrument) return std::nullopt;
    ChannelSetting line;
    line.On = platform::LeadingNumber(QString::fromLatin1(fields[0])) != 0 ? 1 : 0;
    line.Transpose = *transpose;
    line.Volume = *volume;
    line.Balance = *balance;
    line.Instrument = *instrument;
    // A bad sixth field leaves this empty and the line still counts, unlike the four numbers
    // before it.
    if (fields.size() > 5) line.SwitchedOffVolume = blockNumber<qint16>(fields[5]);
    return line;
}

} // namespace

qint32 SettingsBlockPoint(const QByteArray& file) {
    const qsizetype at = LastIndexOf(file, SettingsBlockMarker);
    // A marker at 0-based 102 gives 100: the line end in front of it takes bytes 100 and 101.
    return static_cast<qint32>(at + 1 - 3); // -3 when there is none
}

QByteArray SettingsBlockText(const QByteArray& file) {
    const std::optional<BlockPlace> place = lastBlock(file);
    return place ? file.mid(place->begin, place->end - place->begin) : QByteArray();
}

QByteArray MidiDataBeforeSettings(const QByteArray& file) {
    const qint32 point = SettingsBlockPoint(file);
    return point > 0 ? file.left(point) : file;
}

QByteArray SettingsBlockBytes(const SettingsBlockLines& lines) {
    QByteArray block = QByteArray(LineEnd) + SettingsBlockMarker + LineEnd;
    for (int c = 0; c < SettingsBlockChannels; ++c) {
        const ChannelSetting& line = lines[size_t(c)];
        block += "ch" + QByteArray::number(c).rightJustified(2, '0') + '=' +
                 QByteArray::number(line.On) + ',' + QByteArray::number(line.Transpose) + ',' +
                 QByteArray::number(line.Volume) + ',' + QByteArray::number(line.Balance) + ',' +
                 QByteArray::number(line.Instrument);
        if (line.SwitchedOffVolume) block += ',' + QByteArray::number(*line.SwitchedOffVolume);
        block += QByteArray(LineEnd) + LineEnd;
    }
    return block + SettingsBlockEndMarker + LineEnd;
}

QByteArray FileWithSettingsBlock(const QByteArray& file, const QByteArray& block) {
    const std::optional<BlockPlace> place = lastBlock(file);
    if (!place) return file + block;
    const QByteArray tail = tailAfter(file, *place);
    // The bytes kept in front still end with the old block's line end, and a block from
    // SettingsBlockBytes brings its own.
    return file.left(place->begin) + block + (tail.size() > MinKeptTail ? tail : QByteArray());
}

std::optional<QByteArray> FileWithoutSettingsBlock(const QByteArray& file) {
    const std::optional<BlockPlace> place = lastBlock(file);
    if (!place) return std::nullopt;
    return file.left(place->begin) + tailAfter(file, *place);
}

std::optional<SettingsBlockLines> ParseSettingsBlock(const QByteArray& text) {
    if (text.isEmpty()) return std::nullopt;
    SettingsBlockLines lines;
    for (int c = 0; c < SettingsBlockChannels; ++c) {
        const std::optional<ChannelSetting> line = parseLine(text, c);
        if (!line) return std::nullopt;
        lines[size_t(c)] = *line;
    }
    return lines;
}

} // namespace canterel
