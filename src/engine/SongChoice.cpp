/*
 * Opens and plays playlist rows, and turns typed digits into a row to play. PlayRow and PassRow
 * share OpenRow and differ only in how an unplayable song is treated. Digits gather in TypedNumber
 * while the player's timer is active, until ApplyTypedNumber clears them and asks the player to
 * change song.
 */
#include "engine/SongChoice.h"

#include "engine/OpenSong.h"
#include "engine/PlaybackNotice.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"

#include <QFileInfo>

namespace canterel {

QString TypedNumber;
qint16 TypedNumberTicks = 0;

namespace {

RowOutcome OpenRow(SongList& rows, int row, UnplayableSong unplayable) {
    const qint16 before = CurrentIndex;
    CurrentIndex = qint16(row);
    rows.SetCurrentPlaying(row);
    const QString path = rows.ListPath(row);
    const bool opened = OpenName(path, true, unplayable);
    // Tested before the result of OpenName, so an existing file recorded as unplayable is passed
    // over whatever that call returned.
    if (unplayable == UnplayableSong::PassOver && UnplayableSongFile == path &&
        QFileInfo::exists(path)) {
        CloseSong();
        rows.SetCurrentPlaying(-1);
        return RowOutcome::PassedOver;
    }
    if (!opened) {
        // With CurrentFile empty no earlier song is left to go back to, so no row stays marked.
        CurrentIndex = CurrentFile.isEmpty() ? qint16(-1) : before;
        rows.SetCurrentPlaying(CurrentIndex);
        return RowOutcome::NotOpened;
    }
    // Set again because CloseSong, if it runs during the opening, resets CurrentIndex to -1.
    CurrentIndex = qint16(row);
    rows.SetCurrentPlaying(row);
    StartOpenedSong();
    return RowOutcome::Played;
}

} // namespace

bool PlayRow(SongList& rows, int row) {
    return OpenRow(rows, row, UnplayableSong::Tell) == RowOutcome::Played;
}

RowOutcome PassRow(SongList& rows, int row) {
    return OpenRow(rows, row, UnplayableSong::PassOver);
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
    // Text that does not convert gives 0, which the range check refuses; 12 asks for index 11.
    const int n = TypedNumber.toInt();
    TypedNumber.clear();
    TypedNumberTicks = 0;
    if (n >= 1 && n <= PlaybackWindows().EntryCount()) PlaybackWindows().ChangeSong(n - 1);
}

} // namespace canterel
