#pragma once

#include "core/Registry.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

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

// Hand-overs wait here and are taken one at a time, each once the open before it and any message
// it showed have ended: a message box's event loop would otherwise take the next hand-over inside
// it, and a flood of unreadable paths would nest boxes until the stack runs out. Each hand-over
// makes its song the only playlist entry, so when more than `MostWaiting` wait, the oldest
// waiting ones are dropped: only the last would have stayed anyway.
class HandOverQueue : public QObject {
public:
    static constexpr qsizetype MostWaiting = 8;

    HandOverQueue(PathReceiver receive, QObject* parent);
    void Add(const QString& path);
    qsizetype Waiting() const { return waiting_.size(); }

private:
    void schedule();
    void takeNext();

    PathReceiver receive_;
    QStringList waiting_;
    bool taking_ = false;    // an open is under way
    bool scheduled_ = false; // a turn of the event loop will take the next
};

// The single-instance check at start-up. When another instance of this user answers, a command
// line naming a file is handed over to it, and the answer is false: this instance ends. When
// none answers (none runs, or the record names one that is gone or does not answer), this
// instance becomes the running one: it listens for hand-overs on behalf of `owner` (which owns
// the channel), queues each accepted path for `receive` (HandOverQueue), records itself, and
// the answer is true.
bool CheckPrevInstance(QObject* owner, const QString& commandLine, PathReceiver receive);

// Opens and plays one file as the only playlist entry: a file handed over, or the one named on
// the command line of the first instance.
void ChangeSong(const QString& path);

} // namespace canterel
