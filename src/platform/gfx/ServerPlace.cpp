#include "platform/gfx/ServerPlace.h"

#include <QGuiApplication>
#include <QPointF>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace canterel::platform::gfx {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyOf = std::unique_ptr<Reply, FreeReply>;

// The server counts in device pixels, the toolkit's windows and cursor in logical ones on a
// scaled desktop. The toolkit scales about the corner of the window's screen, which stands at the
// same place in both, and rounds to the nearest pixel; so does this.
QPoint logicalPoint(const QWindow& window, const QPoint& device) {
    const QScreen* screen = window.screen();
    const QPoint corner = screen ? screen->geometry().topLeft() : QPoint();
    return corner + (QPointF(device - corner) / window.devicePixelRatio()).toPoint();
}

} // namespace

std::optional<QPoint> ServerWindowOrigin(const QWindow& window) {
    // The offscreen platform answers to the X11 interface too, without a server behind it.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb") || !window.handle())
        return std::nullopt;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return std::nullopt;
    const auto id = xcb_window_t(window.winId());
    const ReplyOf<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry) return std::nullopt;
    const ReplyOf<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr));
    if (!origin) return std::nullopt;
    return logicalPoint(window, QPoint(origin->dst_x, origin->dst_y));
}

} // namespace canterel::platform::gfx
