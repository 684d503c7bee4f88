#include "core/UrlOpener.h"

#include <QDesktopServices>

namespace canterel {
namespace {

class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

UrlOpener*& current() {
    static DesktopUrlOpener desktop;
    static UrlOpener* opener = &desktop;
    return opener;
}

} // namespace

UrlOpener& CurrentUrlOpener() {
    return *current();
}

ScopedUrlOpener::ScopedUrlOpener(UrlOpener& opener) : previous_(current()) {
    current() = &opener;
}

ScopedUrlOpener::~ScopedUrlOpener() {
    current() = previous_;
}

void OpenUrl(const QUrl& url) {
    CurrentUrlOpener().open(url);
}

} // namespace canterel
