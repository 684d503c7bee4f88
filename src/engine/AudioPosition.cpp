/*
 * Passes 32-bit byte positions to the audio functions as 64-bit ones, and adds helpers that split
 * and join 16-bit halves and turn C strings into text.
 */
#include "engine/AudioPosition.h"

#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "platform/audio/AudioEngine.h"
#include "platform/text/CodePage.h"

#include <cstring>

namespace canterel {

namespace {
constexpr int OverflowError = 6;

// Read as unsigned first, so a position past 2 GB, negative in 32 bits, is not sign-extended: -1
// becomes 4294967295.
qint64 LowHalf(qint32 position) {
    return static_cast<quint32>(position);
}
} // namespace

float Bytes2Seconds(platform::audio::Handle channel, qint32 position) {
    return platform::audio::BytesToSeconds(channel, LowHalf(position));
}

bool SetChannelPosition(platform::audio::Handle channel, qint32 position) {
    return platform::audio::SeekChannel(channel, LowHalf(position));
}

qint32 LoWord(qint32 value) {
    return static_cast<qint32>(static_cast<quint32>(value) & 0xFFFFu);
}

qint32 MakeLong(qint32 low, qint32 high) {
    // Only the high half is checked; the low one is cut to 16 bits. MakeLong(2, 1) gives 65538.
    if (high < -32768 || high > 32767) throw NumberedError(OverflowError, "Overflow");
    return static_cast<qint32>(static_cast<quint32>(high) << 16 |
                               static_cast<quint32>(LoWord(low)));
}

QString PtrToString(const char* address) {
    if (!address) return {};
    // The bytes must end in a zero, as strlen sets the length.
    const QByteArray bytes(address, static_cast<qsizetype>(std::strlen(address)));
    return platform::DecodeFileText(bytes, PolishUI);
}

} // namespace canterel
