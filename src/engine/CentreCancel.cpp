#include "engine/CentreCancel.h"

#include "core/ErrorReport.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace canterel {

std::atomic<bool> VocalCut{false};
bool VocalCutAvailable = false;

namespace {

// At most one report waits for the GUI thread, however many blocks fail meanwhile.
std::atomic<bool> reportPending{false};

// The error box belongs to the GUI thread: hand the report over and return at once, so the
// device thread never waits for the user.
void ReportFromDeviceThread(int line) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || reportPending.exchange(true)) return;
    QMetaObject::invokeMethod(
        application,
        [line] {
            reportPending = false;
            ShowErrorMessage(ErrorLocation(QStringLiteral("MediaMod->CutVocal"), line));
        },
        Qt::QueuedConnection);
}

} // namespace

void CutVocal(platform::audio::Handle, platform::audio::Handle, void* buffer, quint32 length,
              void*) {
    if (!VocalCut.load(std::memory_order_relaxed)) return;
    if (buffer == nullptr) {
        if (length > 0) ReportFromDeviceThread(2);
        return;
    }
    auto* samples = static_cast<float*>(buffer);
    const quint32 pairs = length / (2 * sizeof(float));
    for (quint32 i = 0; i < pairs; ++i) {
        float& left = samples[2 * i];
        float& right = samples[2 * i + 1];
        const float difference = (right - left) / 2;
        left = difference;
        right = difference;
    }
}

} // namespace canterel
