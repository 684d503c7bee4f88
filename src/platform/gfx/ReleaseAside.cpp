#include "platform/gfx/ReleaseAside.h"

#include <QThreadPool>
#include <memory>

namespace canterel::platform::gfx {

void ReleaseAside(std::vector<Surface> surfaces) {
    if (surfaces.empty()) return;
    // Held through a shared pointer because the pool's task must be copyable; cleared inside the
    // task so the memory goes on the worker whenever the task itself is destroyed.
    auto held = std::make_shared<std::vector<Surface>>(std::move(surfaces));
    QThreadPool::globalInstance()->start([held] { held->clear(); });
}

} // namespace canterel::platform::gfx
