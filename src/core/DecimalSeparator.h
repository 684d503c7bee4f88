#pragma once

#include <QChar>

namespace canterel {

// The decimal separator of the user's regional settings, with which plain numbers are written
// (the times of the lyrics block, the offset box). Tests put another in place.
QChar UserDecimalSeparator();

// Puts `separator` in place of the user's for the life of the scope.
class ScopedDecimalSeparator {
public:
    explicit ScopedDecimalSeparator(QChar separator);
    ~ScopedDecimalSeparator();
    ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
    ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

private:
    QChar previous_;
};

} // namespace canterel
