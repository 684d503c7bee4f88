#include "lyrics/KokReader.h"

#include "lyrics/LineTexts.h"
#include "lyrics/LyricNotice.h"
#include "lyrics/LyricsFileText.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsText.h"

#include <QFileInfo>

namespace canterel {
namespace {

constexpr qsizetype FractionDigits = 4;

bool AllDigits(QStringView text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

void ReadKokLine(QStringView line, SyllableArray& list) {
    // A line's start closes the line before it.
    if (list.HasItems()) list.WritableLast().LineEnd = true;
    const QList<QStringView> fields = line.split(u';');
    // What follows the last ";" is not a field.
    for (qsizetype i = 0; i + 1 < fields.size(); ++i) {
        if (IsKokTime(fields[i]))
            list.WritableLast().Time = KokTime(fields[i]); // before any syllable: element 0
        else
            list.Append(Syllable{{}, fields[i].toString(), 0, false});
    }
}

} // namespace

bool IsKokTime(QStringView field) {
    const qsizetype comma = field.indexOf(u',');
    // Our own export writes one digit for times under 10 s.
    return comma >= 1 && comma <= 4 && field.size() == comma + 1 + FractionDigits &&
           AllDigits(field.first(comma)) && AllDigits(field.sliced(comma + 1));
}

double KokTime(QStringView field) {
    const qsizetype comma = field.indexOf(u',');
    // In ten-thousandths, then to thousandths with halves to the even neighbour.
    const qint64 whole =
        field.first(comma).toLongLong() * 10000 + field.sliced(comma + 1).toLongLong();
    qint64 thousandths = whole / 10;
    const qint64 rest = whole % 10;
    if (rest > 5 || (rest == 5 && thousandths % 2 == 1)) ++thousandths;
    return static_cast<double>(thousandths) / 1000.0;
}

void ReadKokText(QStringView text, SyllableArray& list) {
    for (QStringView line : SplitLines(text))
        ReadKokLine(line, list);
}

bool LoadKok(const QString& songPath) {
    ClearSongLyrics();
    if (songPath.isEmpty()) return false;
    const QString path =
        CompanionPath(QFileInfo(songPath).absoluteFilePath(), QStringLiteral("kok"));
    if (!QFileInfo(path).isFile()) return false;
    QString refusal;
    const std::optional<QString> text = ReadLyricsFileText(path, &refusal);
    if (!text) {
        if (!refusal.isEmpty()) TellLyricsFileRefused(path, refusal);
        return false;
    }
    ReadKokText(*text, Syllables);
    if (!Syllables.HasItems()) return false;
    GiveLineTexts(Syllables);
    KokLyrics = true;
    FinishLyricsLoad();
    return true;
}

} // namespace canterel
