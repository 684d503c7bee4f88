#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>

namespace canterel::test {

// Files dropped on a window of another program as a file manager drops them: the X drag-and-drop
// protocol (XDND 5) with the files as a "text/uri-list", from a window of this process on the X
// server `display` (":N"). The drop runs on a thread of its own, which answers the target's
// request for the files and waits for the target to say it has done, until then or the object's
// end.
class XdndDrop {
public:
    // Drops `paths` on the top-level window `target` (a decimal X window id) at the screen
    // point `at`.
    XdndDrop(const QString& display, const QString& target, QPoint at, const QStringList& paths);
    ~XdndDrop();
    XdndDrop(const XdndDrop&) = delete;
    XdndDrop& operator=(const XdndDrop&) = delete;

    // The target has taken the files.
    bool FilesTaken() const { return taken_; }

private:
    void run(QByteArray display, unsigned long target, QPoint at, QByteArray uris);

    std::atomic<bool> taken_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace canterel::test
