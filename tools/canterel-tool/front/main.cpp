// canterel-tool: looks inside the system for people and tests. Its output is kept stable.
// This front only chooses the program that runs the command: canterel-tool-windowless for the
// commands that need no window (it loads no window library), canterel-tool-gui for every other
// command and the usage text. It links nothing but the C library, so the choice costs next to
// nothing.
#include "HandOver.h"
#include "WindowlessWords.h"

#include <cstring>

int main(int argc, char** argv) {
    const char* word = argc > 1 ? argv[1] : "";
    for (const char* windowless : canterel::tool::WindowlessWords) {
        if (std::strcmp(word, windowless) == 0)
            return canterel::tool::HandOver("canterel-tool-windowless", argv);
    }
    return canterel::tool::HandOver("canterel-tool-gui", argv);
}
