#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace canterel {

namespace forms_detail {
// Every window created through form<T>(), in the order of creation.
void AddLoaded(QWidget* window);
template <typename T> QPointer<T>& instance() {
    static QPointer<T> window;
    return window;
}
} // namespace forms_detail

// The single instance of window class T, created (hidden) on first use. A window that is
// deleted (closed with WA_DeleteOnClose, or unloaded) is created anew on the next use.
template <typename T> T& form() {
    QPointer<T>& window = forms_detail::instance<T>();
    if (!window) {
        window = new T();
        forms_detail::AddLoaded(window.data());
    }
    return *window;
}

// Whether the single instance of T exists; asking does not create it.
template <typename T> bool isLoaded() {
    return !forms_detail::instance<T>().isNull();
}

// Deletes the single instance of T, if it exists.
template <typename T> void unload() {
    QPointer<T>& window = forms_detail::instance<T>();
    delete window.data();
    window.clear();
}

// Deletes every loaded window, the newest first: the windows' part of putting the program back
// as it started (a test's tear-down).
void UnloadAllForms();

// Every loaded window, in the order it was loaded.
std::vector<QWidget*> LoadedForms();

// Whether `window` is one of the loaded windows, by identity. Asking loads nothing.
bool IsFormLoaded(const QWidget* window);

} // namespace canterel
