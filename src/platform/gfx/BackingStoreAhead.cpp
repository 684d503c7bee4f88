#include "platform/gfx/BackingStoreAhead.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QWindow>

namespace canterel::platform::gfx {

bool BackingStoreAhead::Prepare(QObject& widget, QWindow* window, QBackingStore* store,
                                QSize size) {
    if (window == nullptr || store == nullptr || store->size() == size) return false;
    Wait(); // the store's old memory goes
    // Installing a filter again only moves it to the front.
    widget.installEventFilter(this);
    window->installEventFilter(this);
    watchedWindow_ = window;
    store->resize(size);
    QPaintDevice* device = store->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return false;
    const auto* image = static_cast<const QImage*>(device);
    if (image->isNull()) return false;
    pages_.Prepare(image->constBits(), static_cast<std::size_t>(image->sizeInBytes()));
    return true;
}

// An update request paints only a window on screen: one asked for while the window is still
// being shown (an open repainting its window before the event loop runs) waits for nothing.
bool BackingStoreAhead::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::UpdateRequest:
        if (watchedWindow_ != nullptr && watchedWindow_->isExposed()) Wait();
        break;
    case QEvent::Expose:
    case QEvent::Paint:
    case QEvent::ScreenChangeInternal: // a new pixel ratio makes the store again
        Wait();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace canterel::platform::gfx
