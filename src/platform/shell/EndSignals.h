#pragma once

#include <QObject>

class QSocketNotifier;

namespace canterel::platform {

// The signals that ask the program to end: SIGTERM (a log-out, a shutdown, kill), SIGINT and
// SIGHUP. While an EndSignals lives, the first of them reaches the event loop as endRequested;
// the handler itself only writes the signal's number to a socket pair that a notifier watches.
// A second signal ends the process at once, as if no handler were there. One at a time; the
// handlers that were in place come back when it goes. Its making lets the calling thread take
// the signals again (see HoldEndSignals).
class EndSignals final : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // The signals are taken; false when the socket pair could not be made (they then end the
    // process as before).
    bool Watching() const { return notifier_ != nullptr; }

signals:
    void endRequested(int signal);

private:
    void readSignals();

    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

// Whether an end signal has come to the living EndSignals, even one its event loop has not taken
// yet: for work that holds the event loop, so that it can stop at once.
bool EndSignalCame();

// Holds the end signals back from the calling thread, and from the threads it starts from then
// on, until an EndSignals is made on it: a signal that comes before the program can take it
// waits for it instead of ending the process. Called first thing in main, before any thread.
void HoldEndSignals();

} // namespace canterel::platform
