#include "playlist/ListReading.h"

#include "core/EndAsked.h"
#include "core/LanguageTexts.h"
#include "platform/shell/PipeHold.h"

#include <QFileInfo>
#include <QTimer>
#include <atomic>
#include <thread>
#include <utility>

namespace canterel {

namespace {

// How often the window's thread looks whether the rows are ready and how far the reading is.
constexpr int LookEveryMs = 50;
// A reading shorter than this is not told of.
constexpr qint64 MomentMs = 400;

// For the tests of a moment of a list's reading: with CANTEREL_HOLD_LIST_READ naming a named
// pipe, the worker waits once it has read CANTEREL_HOLD_LIST_READ_AT + 1 songs (the first when
// unset), until a writer has opened the pipe and closed it again or the reading is stopped.
struct TestHold {
    QByteArray pipe = qgetenv("CANTEREL_HOLD_LIST_READ");
    qint64 at = qEnvironmentVariableIntValue("CANTEREL_HOLD_LIST_READ_AT");
};

// For the tests of the moment a list is in: with CANTEREL_HOLD_LIST_IN naming a named pipe, the
// window's thread waits once it has taken what a reading gave (the rows put in, or nothing to
// replace), its events running, until a writer has opened the pipe and closed it again or the end
// is asked.
void HoldOnceIn() {
    static const QByteArray pipe = qgetenv("CANTEREL_HOLD_LIST_IN");
    platform::HoldOnPipe(pipe, [] {
        LetEventsRun();
        return EndAsked();
    });
}

} // namespace

// Shared by the window's thread and the worker: only these atomics are touched by both, and the
// rows once `done` is set, by the window's thread alone.
struct ListReading::State {
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::atomic<qint64> songs{0};
    ListRead read;
    std::thread worker;
};

ListReading::ListReading(QObject* parent) : QObject(parent), poll_(new QTimer(this)) {
    poll_->setInterval(LookEveryMs);
    connect(poll_, &QTimer::timeout, this, &ListReading::check);
}

ListReading::~ListReading() {
    Stop();
}

void ListReading::Start(const QString& fileName, Read read, Fill fill) {
    Stop();
    auto state = std::make_unique<State>();
    // The state outlives the worker: Stop and check join it before they let the state go.
    state->worker = std::thread([state = state.get(), read = std::move(read), hold = TestHold()] {
        const ListSteps steps{
            [state] { return state->stop.load(std::memory_order_relaxed); },
            [state, &hold] {
                if (state->songs.fetch_add(1, std::memory_order_relaxed) == hold.at)
                    platform::HoldOnPipe(hold.pipe, [state] { return state->stop.load(); });
            }};
        state->read = read(steps);
        state->done.store(true, std::memory_order_release);
    });
    state_ = std::move(state);
    fill_ = std::move(fill);
    name_ = QFileInfo(fileName).fileName();
    told_ = false;
    since_.start();
    poll_->start();
}

void ListReading::Stop() {
    if (!state_) return;
    poll_->stop();
    state_->stop.store(true);
    state_->worker.join();
    state_.reset();
    fill_ = nullptr;
    if (std::exchange(told_, false)) emit progressed(QString());
}

void ListReading::check() {
    if (!state_->done.load(std::memory_order_acquire)) {
        if (!since_.hasExpired(MomentMs)) return;
        told_ = true;
        emit progressed(GetText(QStringLiteral("ReadingPlaylist"))
                            .arg(name_)
                            .arg(state_->songs.load(std::memory_order_relaxed)));
        return;
    }
    poll_->stop();
    state_->worker.join();
    ListRead read = std::move(state_->read);
    Fill fill = std::move(fill_);
    state_.reset();
    fill_ = nullptr;
    if (std::exchange(told_, false)) emit progressed(QString());
    fill(std::move(read));
    HoldOnceIn();
}

} // namespace canterel
