#include "HandOver.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace canterel::tool {

// The path is built in place, so the front needs no C++ library.
int HandOver(const char* program, char** argv) {
    // This program's own folder, never a PATH search or argv[0], so the program handed over to is
    // always the one built and installed with this one.
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    path[length > 0 ? length : 0] = '\0';
    char* const slash = std::strrchr(path, '/');
    int error = ENOENT;
    if (slash && size_t(slash + 1 - path) + std::strlen(program) < sizeof path) {
        std::strcpy(slash + 1, program);
        execv(path, argv);
        error = errno;
    } else {
        std::snprintf(path, sizeof path, "%s", program);
    }
    std::fprintf(stderr, "canterel-tool: cannot start %s: %s\n", path, std::strerror(error));
    return 127;
}

} // namespace canterel::tool
