#pragma once

#include "core/UrlOpener.h"

#include <vector>

namespace canterel::test {

// Keeps the addresses the program asks to open, and opens none.
class RecordingUrlOpener final : public UrlOpener {
public:
    std::vector<QUrl> opened;
    bool open(const QUrl& url) override {
        opened.push_back(url);
        return true;
    }
};

} // namespace canterel::test
