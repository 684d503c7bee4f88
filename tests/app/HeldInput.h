#pragma once

#include <QString>
#include <QStringList>

namespace canterel::test {

// The keys and pointer buttons the X server `display` (":N") holds down, by name: what a test
// that pressed them and did not let go leaves to whatever uses the display next.
QStringList HeldInput(const QString& display);

} // namespace canterel::test
