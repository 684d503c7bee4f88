#pragma once

#include "engine/SongList.h"

#include <QString>

// Going to a playlist row, and the playlist number typed on the keyboard.
namespace canterel {

// The digits of the playlist number being typed; "" when none.
extern QString TypedNumber;
// Ticks of the player's typed-number timer since the number's first digit.
extern qint16 TypedNumberTicks;

// The one way to go to a row and play it (next, previous, the end of a song, a typed number, a
// double click): the row is marked as playing and its song opened and played, a CD+G song's
// replay included. On failure the mark goes back to the song that plays on, or away; false.
bool PlayRow(SongList& rows, int row);

// How a playlist walking on by itself (next, previous, the end of a song) fared with a row.
enum class RowOutcome { Played, NotOpened, PassedOver };
// As PlayRow, but a song that cannot be played is passed over without a box: it is closed again,
// no row is marked, and the walk goes on to the next row.
RowOutcome PassRow(SongList& rows, int row);

// One digit key, in the keypad's numbering (96 for "0" .. 105 for "9"): the first non-zero digit
// starts a number and the player's typed-number timer; later ones are appended.
void AddTypedDigit(qint16 key);
// Plays entry n (numbered from 1) of the playlist for the typed number n, when there is one.
void ApplyTypedNumber();

} // namespace canterel
