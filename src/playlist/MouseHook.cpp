/*
 * Keeps at most one event filter on the application, which reports wheel turns to the playlist
 * while its form is loaded.
 */
#include "playlist/MouseHook.h"

#include "ui/Forms.h"
#include "playlist/UserList.h"

#include <QApplication>
#include <QPointer>
#include <QWheelEvent>

namespace canterel {

namespace {

class WheelFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !isLoaded<UserList>()) return false;
        // An event that a widget ignores is offered to its parent again; it counts once.
        auto* wheel = static_cast<QWheelEvent*>(event);
        // The address alone is not enough: a new event may reuse a freed one's address, so the
        // time must match too.
        if (wheel == last_ && wheel->timestamp() == lastTime_) return false;
        last_ = wheel;
        lastTime_ = wheel->timestamp();
        const QPoint at = wheel->globalPosition().toPoint();
        form<UserList>().WheelMoved(wheel->angleDelta().y(), at.x(), at.y());
        return false;
    }

private:
    // Only compared, never dereferenced, as the event may be gone.
    const QWheelEvent* last_ = nullptr;
    quint64 lastTime_ = 0;
};

// Becomes null when the filter dies, with qApp or by UnhookWheel, so HookWheel can install
// another.
QPointer<WheelFilter>& WheelHook() {
    static QPointer<WheelFilter> hook;
    return hook;
}

} // namespace

void HookWheel() {
    if (WheelHook() || !qApp) return;
    WheelHook() = new WheelFilter(qApp);
    qApp->installEventFilter(WheelHook());
}

void UnhookWheel() {
    delete WheelHook().data();
}

} // namespace canterel
