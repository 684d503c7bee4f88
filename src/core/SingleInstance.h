#pragma once

#include "core/Registry.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace canterel {

// The single-instance record: the process id of the instance that runs, in decimal, as the
// value "Handle" of the section "ActiveWindow". Written by each instance that goes on running,
// never removed.
inline const QString ActiveWindowKey = ProgramKey + QStringLiteral("\\ActiveWindow");
inline const QString ActiveWindowValue = QStringLiteral("Handle");

// The recorded instance; 0 when there is none or the record is not a number.
qint64 RecordedInstance();
void RecordInstance(qint64 instance);

// The local channel the instance `instance` of this user receives hand-overs at.
QString InstanceChannelName(qint64 instance);

// The hand-over record: kind (32 bits), length (32 bits, the path's bytes plus its NUL), the
// path in the file system's 8-bit encoding and one NUL. Little-endian.
inline constexpr quint32 HandOverKind = 3;
// The most path bytes (with the NUL) a hand-over may carry: the longest path the system allows.
inline constexpr quint32 ReceiveBufferSize = 4096;
QByteArray HandOverData(const QString& path);

// The path a complete hand-over record carries; nothing unless it is of kind 3, its length is
// the size of what follows, and that is a non-empty path ending in its only NUL.
std::optional<QString> ReadHandOver(const QByteArray& record);

// Whether a command line names a file: it is neither empty nor the unexpanded "%1".
bool NamesFile(const QString& commandLine);

// What the running instance does with a path handed over.
using PathReceiver = std::function<void(const QString& path)>;

// The single-instance check at start-up. When another instance of this user answers, a command
// line naming a file is handed over to it, and the answer is false: this instance ends. When
// none answers (none runs, or the record names one that is gone or does not answer), this
// instance becomes the running one: it listens for hand-overs on behalf of `owner` (which owns
// the channel), passes each accepted path to `receive`, records itself, and the answer is true.
bool CheckPrevInstance(QObject* owner, const QString& commandLine, PathReceiver receive);

// Opens and plays one file as the only playlist entry: a file handed over, or the one named on
// the command line of the first instance.
void ChangeSong(const QString& path);

} // namespace canterel
