/*
 * Builds file dialog filters by joining a description looked up with GetText to a fixed list of
 * patterns.
 */
#include "core/FileFilters.h"

#include "core/LanguageTexts.h"

namespace canterel {

QString PictureFileFilter() {
    return GetText(QStringLiteral("FilterPicture")) +
           QStringLiteral("|*.bmp;*.gif;*.jpg;*.jpeg;*.png");
}

QString SongFileFilter() {
    return GetText(QStringLiteral("FilterOpenAudio")) +
           QStringLiteral("|*.mp3;*.ogg;*.cdg;*.mid;*.midi;*.kar;*.lrs;*.lrc;*.kok");
}

} // namespace canterel
