#include "platform/text/FontConfigLoad.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>

namespace canterel::platform {

namespace {

// The load's thread: the configuration, then the step it is given (or none). Its end is awaited
// also when the process ends, so that no thread outlives main.
class FontLoad {
public:
    ~FontLoad() {
        give({});
        if (done_.valid()) done_.wait();
    }

    void begin() {
        const std::lock_guard guard(lock_);
        if (done_.valid()) return;
        done_ = std::async(std::launch::async, [next = next_.get_future()]() mutable {
                    FcInit();
                    if (const std::function<void()> step = next.get()) step();
                }).share();
    }

    void give(std::function<void()> step) {
        const std::lock_guard guard(lock_);
        if (given_) return;
        given_ = true;
        next_.set_value(std::move(step));
    }

    void wait() {
        give({});
        std::shared_future<void> done;
        {
            const std::lock_guard guard(lock_);
            done = done_;
        }
        if (done.valid()) done.wait();
    }

private:
    std::mutex lock_;
    std::promise<std::function<void()>> next_;
    bool given_ = false;
    std::shared_future<void> done_;
};

FontLoad& fontLoad() {
    static FontLoad load;
    return load;
}

} // namespace

void BeginFontConfigLoad() {
    fontLoad().begin();
}

void WaitFontConfigLoad() {
    fontLoad().wait();
}

void AfterFontConfigLoad(std::function<void()> step) {
    fontLoad().give(std::move(step));
}

} // namespace canterel::platform
