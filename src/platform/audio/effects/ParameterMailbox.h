#pragma once

#include <atomic>
#include <mutex>

namespace canterel::platform::audio {

// Hands a parameter record from the GUI thread to the device thread. The GUI side may wait
// briefly for the lock; the device side only ever tries it, so a block is never held up: when
// the lock is busy the new record is taken with the next block.
template <class Record> class ParameterMailbox {
public:
    explicit ParameterMailbox(const Record& initial) : record_(initial) {}

    void post(const Record& record) {
        std::lock_guard lock(mutex_);
        record_ = record;
        fresh_.store(true, std::memory_order_release);
    }

    Record latest() const {
        std::lock_guard lock(mutex_);
        return record_;
    }

    // Device thread: copies a record posted since the last take into `out`.
    bool take(Record& out) {
        if (!fresh_.load(std::memory_order_acquire)) return false;
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock()) return false;
        out = record_;
        fresh_.store(false, std::memory_order_relaxed);
        return true;
    }

private:
    mutable std::mutex mutex_;
    Record record_;
    std::atomic<bool> fresh_{false};
};

} // namespace canterel::platform::audio
