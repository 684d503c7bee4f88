#pragma once

#include "platform/audio/AudioTypes.h"

#include <QString>

// Small helpers around the audio engine used by the player, the editor, the CD+G window and the
// voice panel. Byte positions are 32-bit: the engine gets them as the low half of its 64-bit
// position with the high half 0.
namespace canterel {

// The engine's conversion of a byte position of a channel into seconds.
float Bytes2Seconds(platform::audio::Handle channel, qint32 position);

// Sets the channel to the byte position; false when the engine refuses.
bool SetChannelPosition(platform::audio::Handle channel, qint32 position);

// The low 16 bits, 0 to 65535.
qint32 LoWord(qint32 value);

// high x 65536 plus the low 16 bits of `low`. A `high` outside -32768..32767 throws the
// overflow error (NumberedError 6) to the caller.
qint32 MakeLong(qint32 low, qint32 high);

// The zero-terminated 8-bit text at `address`, decoded as the system's texts are.
QString PtrToString(const char* address);

} // namespace canterel
