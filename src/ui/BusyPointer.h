#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace canterel {

// The whole program shows the busy pointer for the life of the scope, and the normal one again
// on every way out.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace canterel
