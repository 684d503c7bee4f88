#pragma once

#include <QString>
#include <optional>

namespace canterel {

// LRC and KOK files hold a song's lyrics: a few hundred kilobytes at the most. A file far larger
// is not one, and decoding it whole would cost several times its size.
inline constexpr qint64 MostLyricsFileBytes = qint64(16) << 20;

// The most syllables a lyrics file may give. A song has a few hundred, a two-hour medley a few
// tens of thousands; each costs memory and work in the player, the editor and the karaoke
// window, whatever its text, and a few bytes can make one: 16 MB of ";" alone are 16 million
// empty syllables of KOK.
inline constexpr int MostLyricsSyllables = 1'000'000;

// Why a text that would give more than MostLyricsSyllables syllables is refused.
QString TooManySyllables();

// The decoded text of an LRC or KOK file. Nothing when it is not a regular file that can be read
// (`refusal` stays empty: there is nothing to tell) or when it is larger than
// MostLyricsFileBytes (`refusal`, when given, says so, with the file's size).
std::optional<QString> ReadLyricsFileText(const QString& path, QString* refusal = nullptr);

// Tells the user that the lyrics file at `path` was passed over, and why: the song goes on
// without those lyrics. While a song opens the refusal is kept for it (HeldLyricsRefusals).
void TellLyricsFileRefused(const QString& path, const QString& refusal);

} // namespace canterel
