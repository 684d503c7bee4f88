#pragma once

#include <QString>

namespace canterel::test {

// A notification area on the X server `display` (":N"), as a desktop's panel holds one: it owns
// the tray selection of screen 0, so that a program started after it shows its tray icon. The
// icons are left where their programs put them (nothing is embedded): on the screen, where the
// pointer reaches them. For the life of the object.
class TrayHost {
public:
    explicit TrayHost(const QString& display);
    ~TrayHost();
    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;

    // The tray selection is held.
    bool Held() const { return window_ != 0; }

private:
    void* connection_ = nullptr; // the Display, kept out of the header with Xlib's names
    unsigned long window_ = 0;
};

} // namespace canterel::test
