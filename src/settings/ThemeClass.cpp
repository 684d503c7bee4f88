/*
 * Holds the settings object and those accessors that do more than store a value: they announce it,
 * clamp it, round it or search for a font.
 */
#include "settings/ThemeClass.h"

#include "core/SystemHelpers.h"
#include "platform/text/LeadingNumber.h"

#include <algorithm>

namespace canterel {

std::unique_ptr<ThemeClass> Theme;

void ThemeClass::SetOnTop(bool value) {
    OnTop_ = value;
    emit onTopChanged(value);
}

QString ThemeClass::LyricsFont() const {
    if (!lyricsFontFound_) {
        lyricsFontFound_ = true;
        for (const char* fallback : KaraokeFontFallbacks) {
            // Each pass tests the name set before it, so the last fallback is kept untested.
            if (FontExists(LyricsFont_)) break;
            LyricsFont_ = QString::fromLatin1(fallback);
        }
    }
    return LyricsFont_;
}

void ThemeClass::SetLyricsFontSize(qint16& size) {
    size = std::clamp<qint16>(size, 16, 72);
    LyricsFontSize_ = size;
}

void ThemeClass::SetLyricsOffset(double seconds) {
    LyricsOffset_ = platform::RoundHalfEven(seconds, 3);
}

} // namespace canterel
