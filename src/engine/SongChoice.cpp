#include "engine/SongChoice.h"

#include "engine/OpenSong.h"
#include "engine/PlaybackNotice.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"

namespace canterel {

QString TypedNumber;
qint16 TypedNumberTicks = 0;

bool PlayRow(SongList& rows, int row) {
    const qint16 before = CurrentIndex;
    CurrentIndex = qint16(row);
    rows.SetCurrentPlaying(row);
    if (!OpenName(rows.ListPath(row), true)) {
        CurrentIndex = CurrentFile.isEmpty() ? qint16(-1) : before;
        rows.SetCurrentPlaying(CurrentIndex);
        return false;
    }
    CurrentIndex = qint16(row);
    rows.SetCurrentPlaying(row);
    StartOpenedSong();
    return true;
}

void AddTypedDigit(qint16 key) {
    const QString digit = QString::number(key - 96);
    PlaybackNotice& player = PlaybackWindows();
    if (player.TimerActive(PlayerTimer::TypedNumber)) {
        if (!(TypedNumber.isEmpty() && digit == QStringLiteral("0"))) TypedNumber += digit;
        return;
    }
    if (digit == QStringLiteral("0")) return;
    TypedNumber = digit;
    TypedNumberTicks = 0;
    player.StartTimer(PlayerTimer::TypedNumber);
}

void ApplyTypedNumber() {
    const int n = TypedNumber.toInt();
    TypedNumber.clear();
    TypedNumberTicks = 0;
    if (n >= 1 && n <= PlaybackWindows().EntryCount()) PlaybackWindows().ChangeSong(n - 1);
}

} // namespace canterel
