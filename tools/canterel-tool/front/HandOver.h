#pragma once

namespace canterel::tool {

// Replaces this process by `program` from this program's own folder, with the same arguments, so
// the command's output and exit status are that program's own. Returns only when it cannot be
// started, with the exit status to end with after saying why on stderr.
int HandOver(const char* program, char** argv);

} // namespace canterel::tool
