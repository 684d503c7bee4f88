#pragma once

#include <QString>
#include <QStringList>
#include <chrono>

namespace canterel {

// True when the file's length can be read and is not zero.
bool FileExists(const QString& path);

// The program's private temporary folder (created on first use with mode 0700, removed when the
// process ends), with a trailing "/".
QString GetTempDir();

// The program's own data folder ($XDG_DATA_HOME/canterel), without a trailing "/": the saved
// playlist and the default folders of voice recordings and songs live here.
QString ProgramDataDir();

// The folder the system's shared libraries live in, without a trailing "/".
QString GetSystemDir();

// True when `name` is, character for character, the name of an installed font family.
bool FontExists(const QString& name);

// Removes every NUL at the end of `text`; returns the result and leaves it in `text`.
QString TrimTrailingNulls(QString& text);

// The text before its first NUL; all of it when it holds none.
QString TrimAtNull(const QString& text);

// How long RunAndWait lets an outside program run before it kills it.
inline constexpr std::chrono::milliseconds RunAndWaitLimit{60000};

// Runs `program` with `arguments` (no shell) and waits for it, at most `timeLimit`. Its exit code;
// -1 when it could not be started, was killed at the time limit or at an end signal (none is
// started after one), or crashed.
int RunAndWait(const QString& program, const QStringList& arguments,
               std::chrono::milliseconds timeLimit = RunAndWaitLimit);

} // namespace canterel
