#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// The pieces every fuzz target shares. Each target defines LLVMFuzzerTestOneInput and calls one
// reader on the bytes; FuzzInput.cpp starts the application once (offscreen, settings in a
// folder of its own, message boxes answered without a window).

namespace canterel::fuzz {

QByteArray Bytes(const std::uint8_t* data, std::size_t size);

// Writes the bytes to a file of the run's own folder (the same name each time) and returns its
// path, for readers that take a path only. `suffix` gives the file its extension (".mid").
QString ScratchFile(const QByteArray& bytes, const QString& suffix);

// An empty folder of the run's own, for relative paths a reader resolves.
QString ScratchFolder();

// Forgets the message boxes recorded so far, so a long run does not grow.
void ForgetMessages();

} // namespace canterel::fuzz
