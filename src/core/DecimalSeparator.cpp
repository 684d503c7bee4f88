/*
 * Picks the decimal separator: the scoped override when one is set, otherwise the system locale's.
 */
#include "core/DecimalSeparator.h"

#include <QLocale>
#include <QString>

namespace canterel {
namespace {

QChar Override; // null: the user's own

} // namespace

QChar UserDecimalSeparator() {
    if (!Override.isNull()) return Override;
    const QString point = QLocale::system().decimalPoint();
    // A locale separator that is not exactly one character gives way to a point.
    return point.size() == 1 ? point.front() : QChar(u'.');
}

ScopedDecimalSeparator::ScopedDecimalSeparator(QChar separator) : previous_(Override) {
    Override = separator;
}

ScopedDecimalSeparator::~ScopedDecimalSeparator() {
    Override = previous_;
}

} // namespace canterel
