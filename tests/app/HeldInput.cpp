// Asks the server itself: a tool that dies between a press and its release cannot say what it
// left held. Xlib stays in this file, away from the names its header defines.
#include "HeldInput.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <array>

namespace canterel::test {

namespace {

QString keyName(Display* display, int code) {
    const KeySym symbol = XkbKeycodeToKeysym(display, KeyCode(code), 0, 0);
    const char* name = symbol != NoSymbol ? XKeysymToString(symbol) : nullptr;
    return name ? QString::fromLatin1(name) : QStringLiteral("key code %1").arg(code);
}

} // namespace

QStringList HeldInput(const QString& display) {
    Display* connection = XOpenDisplay(display.toLocal8Bit().constData());
    if (!connection) return {QStringLiteral("no connection to %1").arg(display)};
    QStringList held;
    std::array<char, 32> keys{};
    XQueryKeymap(connection, keys.data());
    for (int code = 0; code < int(keys.size()) * 8; ++code)
        if (keys[size_t(code / 8)] & (1 << (code % 8))) held << keyName(connection, code);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(connection, DefaultRootWindow(connection), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    for (int button = 1; button <= 5; ++button)
        if (mask & (Button1Mask << (button - 1))) held << QStringLiteral("button %1").arg(button);
    XCloseDisplay(connection);
    return held;
}

} // namespace canterel::test
