#include "ui/Forms.h"

#include <algorithm>
#include <vector>

namespace canterel {

namespace {

// Never destroyed: a library's exit saves the session from an exit handler, which may run after
// the end of the static objects made after it.
std::vector<QPointer<QWidget>>& loadedWindows() {
    static auto& windows = *new std::vector<QPointer<QWidget>>;
    return windows;
}

} // namespace

void forms_detail::AddLoaded(QWidget* window) {
    auto& windows = loadedWindows();
    std::erase_if(windows, [](const QPointer<QWidget>& w) { return w.isNull(); });
    windows.emplace_back(window);
}

void UnloadAllForms() {
    // A window's destructor may load or unload another; take the newest left until none is.
    auto& windows = loadedWindows();
    while (!windows.empty()) {
        const QPointer<QWidget> window = windows.back();
        windows.pop_back();
        delete window.data();
    }
}

std::vector<QWidget*> LoadedForms() {
    std::vector<QWidget*> windows;
    for (const QPointer<QWidget>& window : loadedWindows())
        if (window) windows.push_back(window.data());
    return windows;
}

bool IsFormLoaded(const QWidget* window) {
    if (!window) return false;
    const auto& windows = loadedWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [window](const QPointer<QWidget>& w) { return w.data() == window; });
}

} // namespace canterel
