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

// False when the line would take the list past MostLyricsSyllables.
bool ReadKokLine(QStringView line, SyllableArray& list) {
    // A line's start closes the line before it.
    if (list.HasItems()) list.WritableLast().LineEnd = true;
    // Field by field, without a list of them: what follows the last ";" is not a field.
    for (qsizetype from = 0, semicolon = line.indexOf(u';'); semicolon >= 0;
         from = semicolon + 1, semicolon = line.indexOf(u';', from)) {
        const QStringView field = line.sliced(from, semicolon - from);
        if (IsKokTime(field)) {
            list.WritableLast().Time = KokTime(field); // before any syllable: element 0
            continue;
        }
        if (list.UpperBound() >= MostLyricsSyllables) return false;
        list.Append(Syllable{{}, field.toString(), 0, false});
    }
    return true;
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

bool ReadKokText(QStringView text, SyllableArray& list, QString* refusal) {
    bool read = true;
    ForEachLine(text, [&](QStringView line) { return read = ReadKokLine(line, list); });
    if (read) return true;
    list.Clear();
    if (refusal) *refusal = TooManySyllables();
    return false;
}

bool LoadKok(const QString& songPath) {
    ClearSongLyrics();
    if (songPath.isEmpty()) return false;
    const QString path =
        CompanionPath(QFileInfo(songPath).absoluteFilePath(), QStringLiteral("kok"));
    if (!QFileInfo(path).isFile()) return false;
    QString refusal;
    const std::optional<QString> text = ReadLyricsFileText(path, &refusal);
    if (!text || !ReadKokText(*text, Syllables, &refusal)) {
        if (!refusal.isEmpty()) TellLyricsFileRefused(path, refusal);
        return false;
    }
    if (!Syllables.HasItems()) return false;
    GiveLineTexts(Syllables);
    KokLyrics = true;
    FinishLyricsLoad();
    return true;
}

} // namespace canterel
