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

constexpr QByteArrayView StartMarker = "#CTRGraphs";
constexpr QByteArrayView EndMarker = "\r\n#End CTRGraphs";

// The timeline names its pictures by a 16-bit index: pictures beyond it cannot be shown.
constexpr int MostPictures = std::numeric_limits<qint16>::max();

enum class Key {
    Artist,
    Title,
    Picture,
    ForeColor,
    HighlightColor,
    OutlineColor1,
    OutlineColor2,
    OutlineColor3,
    OutlineColor4,
    BackColor,
    Alignment,
    Layout,
    Image
};

struct KeyName {
    Key key;
    QStringView name;
};

constexpr KeyName Keys[] = {
    {Key::Artist, u"ARTIST"},
    {Key::Title, u"TITLE"},
    {Key::Picture, u"PICTURE"},
    {Key::ForeColor, u"FORE COLOR"},
    {Key::HighlightColor, u"HIGHLIGHT COLOR"},
    {Key::OutlineColor1, u"OUTLINE COLOR 1"},
    {Key::OutlineColor2, u"OUTLINE COLOR 2"},
    {Key::OutlineColor3, u"OUTLINE COLOR 3"},
    {Key::OutlineColor4, u"OUTLINE COLOR 4"},
    {Key::BackColor, u"BACK COLOR"},
    {Key::Alignment, u"ALIGNMENT"},
    {Key::Layout, u"LAYOUT"},
    {Key::Image, u"IMAGE"},
};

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
    if (fields.size() < 2 || fields.size() == 3) return false;
    picture.Path = ResolvePath(folder, fields[0].sliced(7).toString());
    if (!WholeNumber(fields[1], picture.Time)) return false;
    if (fields.size() >= 4) {
        picture.Effect = fields[2].toString();
        if (!SpeedNumber(fields[3], picture.Speed)) return false;
    }
    if (fields.size() >= 5) picture.Detail = fields[4].toString();
    return true;
}

// Sets what the line says for one key; false when its value is malformed.
bool ReadKey(Key key, QStringView line, QStringView value, const QString& folder) {
    switch (key) {
    case Key::Artist:
        Graphs.Artist = value.toString();
        return true;
    case Key::Title:
        Graphs.Title = value.toString();
        return true;
    case Key::Picture:
        Graphs.Picture = ResolvePath(folder, value.toString());
        return true;
    case Key::ForeColor:
        return WholeNumber(value, Graphs.ForeColor);
    case Key::HighlightColor:
        return WholeNumber(value, Graphs.HighlightColor);
    case Key::OutlineColor1:
        return WholeNumber(value, Graphs.OutlineColor1);
    case Key::OutlineColor2:
        return WholeNumber(value, Graphs.OutlineColor2);
    case Key::OutlineColor3:
        return WholeNumber(value, Graphs.OutlineColor3);
    case Key::OutlineColor4:
        return WholeNumber(value, Graphs.OutlineColor4);
    case Key::BackColor:
        return WholeNumber(value, Graphs.BackColor);
    case Key::Alignment:
        return WholeNumber(value, Graphs.Alignment);
    case Key::Layout:
        return WholeNumber(value, Graphs.Layout);
    case Key::Image: {
        KaraokePicture picture;
        if (!ReadImage(line, folder, picture)) return false;
        if (Pictures.UpperBound() < MostPictures) Pictures.Append(std::move(picture));
        return true;
    }
    }
    return true;
}

bool ReadLine(QStringView line, const QString& folder) {
    bool wellFormed = true;
    for (const KeyName& key : Keys) {
        if (CountsFor(line, key.name))
            wellFormed =
                ReadKey(key.key, line, line.sliced(key.name.size() + 2), folder) && wellFormed;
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
    SongTitle = GetSongTitle();
    BuildPictureTimeline();
    return true;
}

void LoadGraphs(const QString& songPath) {
    const QString folder = QFileInfo(songPath).absolutePath();
    const SongFileBytes file(songPath);
    if (!file.IsReadable()) {
        ResetGraphs();
        return;
    }
    const QByteArrayView bytes = file.Bytes();
    SongFileText = QString::fromLatin1(bytes);
    const qsizetype start = LastIndexOf(bytes, StartMarker);
    if (start < 0) return;
    const qsizetype end = LastIndexOf(bytes, EndMarker);
    if (end < 0) return;
    const qsizetype stop = end + EndMarker.size();
    if (stop < start) {
        ResetGraphs();
        return;
    }
    SongFileText = DecodeLyricsText(bytes.sliced(start, stop - start));
    if (!ParseGraphs(SongFileText, folder)) ResetGraphs();
}

} // namespace canterel
