#pragma once

#include <QUrl>

namespace canterel {

// Every web page and mail link the program opens goes through this seam, so tests can see what
// would be opened without a browser or mail program starting.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands the address to the desktop's browser or mail program; false when none took it.
    virtual bool open(const QUrl& url) = 0;
};

// The opener in use: the desktop's own unless a test has put another in place.
UrlOpener& CurrentUrlOpener();

// Puts `opener` in place for the life of the scope and restores the previous one after.
class ScopedUrlOpener {
public:
    explicit ScopedUrlOpener(UrlOpener& opener);
    ~ScopedUrlOpener();
    ScopedUrlOpener(const ScopedUrlOpener&) = delete;
    ScopedUrlOpener& operator=(const ScopedUrlOpener&) = delete;

private:
    UrlOpener* previous_;
};

// Opens the address with the opener in use; when no program takes it, a message gives the user
// the address.
void OpenUrl(const QUrl& url);

} // namespace canterel
