/*
 * Alternates rendering and delivering one block on its own thread; the stop flag is looked at only
 * between blocks, so destruction waits for the current deliver_() to return.
 */
#include "platform/audio/DeviceThread.h"

namespace canterel::platform::audio {

DeviceThread::DeviceThread(RenderFunction render, Deliver deliver)
    : render_(std::move(render)), deliver_(std::move(deliver)), block_(2 * DeviceBlockFrames),
      thread_([this] { run(); }) {}

DeviceThread::~DeviceThread() {
    stop_ = true;
    thread_.join();
}

void DeviceThread::run() {
    while (!stop_) {
        render_(block_.data(), DeviceBlockFrames);
        deliver_(block_.data(), DeviceBlockFrames);
    }
}

} // namespace canterel::platform::audio
