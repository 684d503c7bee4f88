#pragma once

#include <QString>
#include <QtGlobal>

class QTimer;

namespace canterel {

// A playlist number typed on the keyboard: the digits typed so far, and the ticks of the
// typed-number timer since the first of them.
extern QString TypedNumber;
extern qint16 TypedNumberTicks;

// The typed-number timer (100 ms, the player's NumList): each tick counts; on the eleventh the
// number is applied. Created on first use.
QTimer& NumList();

// A digit key in keypad numbering (96 for "0" to 105 for "9"). A first "0" is ignored; the
// first other digit starts a number and the timer; later digits are appended.
void AddTypedDigit(int key);
// Plays entry n of the playlist (numbered from 1) for the typed number n, when there is one.
void ApplyTypedNumber();

} // namespace canterel
