#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

namespace canterel {

// Text of a lyrics source: UTF-8 when the bytes are valid UTF-8, else the code page of the
// user-interface language.
QString DecodeLyricsText(QByteArrayView bytes);

// The texts of one source decoded together, so that one encoding serves them all: UTF-8 when
// their bytes are valid UTF-8, otherwise the code page of the user-interface language.
QStringList DecodeLyricsTexts(const QList<QByteArray>& texts);

// Text for a file the program writes: the code page of the user-interface language when it
// holds every character and reads back as the same text, otherwise UTF-8 (never a "?").
QByteArray EncodeLyricsText(const QString& text);

// The program's own blocks end their lines with CR LF; a lone LF ends no line.
std::vector<QStringView> SplitCrLf(QStringView text);

// Calls `read` with each line of a file made elsewhere (LRC, KOK), in order, until it answers
// false. Such files end their lines with CR LF or with LF alone. The lines are not gathered
// first: a file of line ends alone holds millions of them.
void ForEachLine(QStringView text, const std::function<bool(QStringView line)>& read);

// The song's path with the extension of its file name replaced by `extension` ("lrc" for
// "/a/song.mp3" gives "/a/song.lrc"); a file name without one gets "." and `extension` added
// ("/a.v2/song" gives "/a.v2/song.lrc").
QString CompanionPath(const QString& songPath, const QString& extension);

} // namespace canterel
