// Typing a playlist number on the keyboard plays that entry.
#include "engine/TypedNumber.h"

#include "core/Forms.h"
#include "playlist/UserList.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace canterel {

QString TypedNumber;
qint16 TypedNumberTicks = 0;

namespace {
constexpr int TickMs = 100;
// The number is applied on the tick after this many.
constexpr int TicksToWait = 10;
constexpr int KeypadZero = 96;

void NumListTick() {
    ++TypedNumberTicks;
    // Later digits do not reset the count, so the whole number must be typed within about 1.1
    // seconds of its first digit: eleven ticks of 100 ms.
    if (TypedNumberTicks <= TicksToWait) return;
    // Stopped before the number is applied, so that the next digit starts a new number.
    NumList().stop();
    ApplyTypedNumber();
}
} // namespace

QTimer& NumList() {
    // The application object owns the timer; once it deletes it, the QPointer reads null and the
    // next call makes a new one.
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setObjectName(QStringLiteral("NumList"));
        timer->setInterval(TickMs);
        QObject::connect(timer, &QTimer::timeout, &NumListTick);
    }
    return *timer;
}

void AddTypedDigit(int key) {
    const int digit = key - KeypadZero;
    if (NumList().isActive()) {
        if (digit != 0 || !TypedNumber.isEmpty()) TypedNumber += QString::number(digit);
        return;
    }
    if (digit == 0) return;
    TypedNumber = QString::number(digit);
    TypedNumberTicks = 0;
    NumList().start();
}

void ApplyTypedNumber() {
    // Empty or too long a text converts to 0 and plays nothing; the range check also comes before
    // the narrowing to int.
    const qint64 n = TypedNumber.toLongLong();
    TypedNumber.clear();
    TypedNumberTicks = 0;
    UserList& list = form<UserList>();
    if (n >= 1 && n <= list.MMLISTA().ListCount()) list.fnChangeSong(static_cast<int>(n - 1));
}

} // namespace canterel
