#include "HandOver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace canterel::tool {

namespace {

// The folder of the running program itself, never a PATH search or argv[0], so the program handed
// over to is always the one built and installed with this one.
std::string OwnFolder() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || size_t(length) >= path.size()) return {};
    path.resize(size_t(length));
    return path.substr(0, path.rfind('/') + 1);
}

} // namespace

int HandOver(char** argv) {
    const std::string folder = OwnFolder();
    const std::string program = folder + "canterel-tool-gui";
    if (!folder.empty()) execv(program.c_str(), argv);
    std::fprintf(stderr, "canterel-tool: cannot start %s: %s\n", program.c_str(),
                 std::strerror(folder.empty() ? ENOENT : errno));
    return 127;
}

} // namespace canterel::tool
