#pragma once

#include <QString>

namespace canterel::platform {

// This process's own folder in the user's temporary folder (mode 0700, "canterel-tmp-XXXXXX"),
// made on first use and removed with everything in it when the process ends. A process that is
// killed cannot remove it; so the folder holds a lock for the life of its process, and the first
// use in any later process removes the folders whose lock no one holds. Empty when none can be
// made.
QString ProcessTempFolder();

} // namespace canterel::platform
