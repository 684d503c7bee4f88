#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace canterel::platform::midi {

// The libraries a shared object's file names as needed (its DT_NEEDED entries), in its order;
// none when the file cannot be read or is not a shared object of this machine's kind.
QList<QByteArray> NeededLibraries(const QString& file);

// Loads the libraries `library` (a file name the dynamic loader searches for, or a path) needs
// that are not loaded yet, one at a time, each after those it needs itself. The loader holds
// one lock while it loads a library with everything it needs, and every other thread's load
// waits for it: a library that brings dozens of others, loaded so, never holds the lock for
// more than one of them. What cannot be loaded here is left to the library's own load.
void LoadNeededOneByOne(const QByteArray& library);

} // namespace canterel::platform::midi
