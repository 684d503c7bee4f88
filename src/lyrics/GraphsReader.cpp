#include "lyrics/GraphsReader.h"

#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsText.h"
#include "lyrics/PicturePath.h"
#include "lyrics/PictureTimelineBuilder.h"
#include "lyrics/SongFileBytes.h"
#include "lyrics/SongTitleText.h"
#include "platform/text/LeadingNumber.h"

#include <QFileInfo>
#include <QLocale>
#include <limits>

namespace canterel {
namespace {

// The timeline names its pictures by a 16-bit index: pictures beyond it cannot be shown.
constexpr int MostPictures = std::numeric_limits<qint16>::max();

// "#KEY=value": the first character and the one after the key are not looked at, and the value
// must not be empty.
bool CountsFor(QStringView line, QStringView key) {
    return line.size() > key.size() + 2 && line.sliced(1).startsWith(key);
}

template <typename T> bool WholeNumber(QStringView text, T& out) {
    qint64 value = 0;
    if (!platform::LeadingInteger(text, std::numeric_limits<T>::min(),
                                  std::numeric_limits<T>::max(), value))
        return false;
    out = static_cast<T>(value);
    return true;
}

// The speed is written as a plain number; the user's locale and the C locale are both taken.
bool SpeedNumber(QStringView field, qint16& out) {
    const QString text = field.trimmed().toString();
    bool ok = false;
    double value = QLocale().toDouble(text, &ok);
    if (!ok) value = QLocale::c().toDouble(text, &ok);
    if (!ok) return false;
    value = platform::RoundHalfEven(value);
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return false;
    out = static_cast<qint16>(value);
    return true;
}

// "#IMAGE=path%time[%effect%speed[%direction]]".
bool ReadImage(QStringView line, const QString& folder, KaraokePicture& picture) {
    const QList<QStringView> fields = line.split(u'%');
    // "#IMAGE" without "=" before the first "%" has no path to slice out.
    if (fields.size() < 2 || fields.size() == 3 || fields[0].size() < 7) return false;
    picture.Path = ResolvePath(folder, fields[0].sliced(7).toString());
    if (!WholeNumber(fields[1], picture.Time)) return false;
    if (fields.size() >= 4) {
        picture.Effect = fields[2].toString();
        if (!SpeedNumber(fields[3], picture.Speed)) return false;
    }
    if (fields.size() >= 5) picture.Detail = fields[4].toString();
    return true;
}

// Each reader sets what a "#KEY=value" line says; false when its value is malformed.
using KeyReader = bool (*)(QStringView line, QStringView value, const QString& folder);

template <QString SongGraphs::*Field>
bool ReadText(QStringView, QStringView value, const QString&) {
    Graphs.*Field = value.toString();
    return true;
}

template <auto Field> bool ReadNumber(QStringView, QStringView value, const QString&) {
    return WholeNumber(value, Graphs.*Field);
}

bool ReadPicture(QStringView, QStringView value, const QString& folder) {
    Graphs.Picture = ResolvePath(folder, value.toString());
    return true;
}

bool AddImage(QStringView line, QStringView, const QString& folder) {
    KaraokePicture picture;
    if (!ReadImage(line, folder, picture)) return false;
    if (Pictures.UpperBound() < MostPictures) Pictures.Append(std::move(picture));
    return true;
}

struct Key {
    QStringView name;
    KeyReader read;
};

constexpr Key Keys[] = {
    {u"ARTIST", ReadText<&SongGraphs::Artist>},
    {u"TITLE", ReadText<&SongGraphs::Title>},
    {u"PICTURE", ReadPicture},
    {u"FORE COLOR", ReadNumber<&SongGraphs::ForeColor>},
    {u"HIGHLIGHT COLOR", ReadNumber<&SongGraphs::HighlightColor>},
    {u"OUTLINE COLOR 1", ReadNumber<&SongGraphs::OutlineColor1>},
    {u"OUTLINE COLOR 2", ReadNumber<&SongGraphs::OutlineColor2>},
    {u"OUTLINE COLOR 3", ReadNumber<&SongGraphs::OutlineColor3>},
    {u"OUTLINE COLOR 4", ReadNumber<&SongGraphs::OutlineColor4>},
    {u"BACK COLOR", ReadNumber<&SongGraphs::BackColor>},
    {u"ALIGNMENT", ReadNumber<&SongGraphs::Alignment>},
    {u"LAYOUT", ReadNumber<&SongGraphs::Layout>},
    {u"IMAGE", AddImage},
};

bool ReadLine(QStringView line, const QString& folder) {
    bool wellFormed = true;
    for (const Key& key : Keys) {
        if (CountsFor(line, key.name))
            wellFormed = key.read(line, line.sliced(key.name.size() + 2), folder) && wellFormed;
    }
    return wellFormed;
}

} // namespace

bool ParseGraphs(QStringView block, const QString& folder) {
    ResetGraphs();
    const std::vector<QStringView> lines = SplitCrLf(block);
    bool oneMalformed = false;
    // Line 0 is the marker line. Every line of the block counts: the editor writes one line
    // per timed picture, so a block can be long.
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty() || ReadLine(lines[i], folder)) continue;
        if (oneMalformed) return false;
        oneMalformed = true;
        ResetGraphs();
    }
    SongTitle = CurrentSongTitle();
    BuildPictureTimeline();
    return true;
}

void LoadGraphs(const QString& songPath) {
    const SongFileBytes file(songPath);
    if (!file.IsReadable()) {
        ResetGraphs();
        return;
    }
    const QByteArrayView bytes = file.Bytes();
    const std::vector<qint64> at = file.LastIndexes({GraphsStartMarker, GraphsEndMarker});
    const qint64 start = at[0];
    const qint64 end = start < 0 ? -1 : at[1];
    const qint64 stop = end + GraphsEndMarker.size();
    if (end < 0 || stop < start) {
        // No block: nothing is kept. An end before the start resets.
        SongFileText.clear();
        if (end >= 0) ResetGraphs();
        return;
    }
    SongFileText = DecodeLyricsText(bytes.sliced(start, stop - start));
    if (!ParseGraphs(SongFileText, QFileInfo(songPath).absolutePath())) ResetGraphs();
}

} // namespace canterel
