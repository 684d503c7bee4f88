#pragma once

#include "platform/memory/PagesAhead.h"

#include <QObject>
#include <QPointer>
#include <QSize>

class QBackingStore;
class QWindow;

namespace canterel::platform::gfx {

// A window's backing store made at the window's size as soon as it is shown or resized, its
// pages handed out on a worker (PagesAhead) while the window's thread goes on, where the toolkit
// would make it and touch it for the first time only in the paint. The worker is waited for
// before the toolkit paints, resizes or flushes the store: at the window's exposure, an update
// request while it is exposed, a paint, a change of screen, and before the store is made again.
class BackingStoreAhead : public QObject {
public:
    explicit BackingStoreAhead(QObject* parent = nullptr) : QObject(parent) {}

    // `store` belongs to `window`, the native window of the shown `widget` (both are watched for
    // the events that paint). True when the store was made anew at `size`: the caller has the
    // whole window painted. False when there is no store yet, it has that size already or its
    // memory could not be found (the toolkit then makes it as it would have).
    bool Prepare(QObject& widget, QWindow* window, QBackingStore* store, QSize size);
    // Until the pages asked for are mapped.
    void Wait() { pages_.Wait(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    memory::PagesAhead pages_;
    QPointer<QWindow> watchedWindow_; // a native window made again leaves no dangling pointer
};

} // namespace canterel::platform::gfx
