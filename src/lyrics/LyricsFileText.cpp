/*
 * Decodes a lyrics file under a size cap and hands the reason for a refusal back to the caller,
 * for a separate call that keeps or shows it, so that reading alone brings up no message.
 */
#include "lyrics/LyricsFileText.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "lyrics/HeldLyricsRefusals.h"
#include "lyrics/LyricsText.h"
#include "lyrics/SongFileBytes.h"
#include "platform/text/SizeText.h"

#include <QDir>

namespace canterel {

std::optional<QString> ReadLyricsFileText(const QString& path, QString* refusal) {
    const SongFileBytes file(path);
    if (!file.IsReadable()) return std::nullopt;
    // Mapped, not read: a refused file costs no memory.
    const qint64 size = file.Bytes().size();
    // A file of exactly 16,777,216 bytes still passes; one byte more is refused before anything is
    // decoded.
    if (size > MostLyricsFileBytes) {
        if (refusal) {
            const platform::SizeOverLimit texts = platform::SizeTexts(size, MostLyricsFileBytes);
            *refusal =
                QStringLiteral("the file holds %1, more than any lyrics (at most %2 are read)")
                    .arg(texts.size, texts.limit);
        }
        return std::nullopt;
    }
    return DecodeLyricsText(file.Bytes());
}

QString TooManySyllables() {
    return QStringLiteral("the lyrics would hold more than %1 syllables").arg(MostLyricsSyllables);
}

void TellLyricsFileRefused(const QString& path, const QString& refusal) {
    // The box comes up only for a refusal that Keep did not take, so the user is not told twice.
    if (HeldLyricsRefusals::Keep(path, refusal)) return;
    CurrentDialogs().messageBox(nullptr, AppName,
                                QStringLiteral("The lyrics file was not read:\r\n") +
                                    QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + refusal,
                                MessageIcon::Exclamation, MessageButtons::Ok);
}

} // namespace canterel
