#pragma once

#include "core/UrlOpener.h"

#include <vector>

namespace canterel::test {

// Keeps the addresses the program asks to open, and opens none; answers as a desktop with a
// browser (`taken` true) or without one.
class RecordingUrlOpener final : public UrlOpener {
public:
    std::vector<QUrl> opened;
    bool taken = true;
    bool open(const QUrl& url) override {
        opened.push_back(url);
        return taken;
    }
};

} // namespace canterel::test
