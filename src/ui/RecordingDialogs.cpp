/*
 * Answers dialog calls without opening a window: each call appends a record to `calls`, then takes
 * its answer from the front of a queue. Open, save and folder dialogs share the fileAnswers queue,
 * so its answers must stand in the order in which those dialogs will be asked for. Messages,
 * colours and fonts have queues of their own.
 */
#include "ui/RecordingDialogs.h"

#include <QFileInfo>
#include <algorithm>

namespace canterel {

namespace {

// Each answer serves once. Nullopt for an empty queue leaves the default to the caller.
template <typename T> std::optional<T> takeFront(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T value = queue.front();
    queue.pop_front();
    return value;
}

} // namespace

int RecordingDialogs::messageCount() const {
    return static_cast<int>(std::count_if(
        calls.begin(), calls.end(), [](const Call& call) { return call.kind == Kind::Message; }));
}

// An empty queue and a queued empty list look the same to the callers: both cancel.
QStringList RecordingDialogs::nextFiles() {
    return takeFront(fileAnswers).value_or(QStringList());
}

MessageAnswer RecordingDialogs::messageBox(QWidget* parent, const QString& title, const QString& text,
                                           MessageIcon icon, MessageButtons buttons) {
    calls.push_back({Kind::Message, title, text, icon, buttons, parent});
    return takeFront(messageAnswers).value_or(MessageAnswer::Ok);
}

QString RecordingDialogs::openFileName(QWidget*, const QString& title, const QString& folder,
                                       const QString& filter) {
    // Folder and filter share one text, e.g. "/music|*.mid".
    calls.push_back({Kind::OpenFile, title, folder + QLatin1Char('|') + filter});
    const QStringList files = nextFiles();
    return files.isEmpty() ? QString() : files.first();
}

QStringList RecordingDialogs::openFileNames(QWidget*, const QString& title, const QString& folder,
                                            const QString& filter) {
    calls.push_back({Kind::OpenFiles, title, folder + QLatin1Char('|') + filter});
    return nextFiles();
}

QString RecordingDialogs::saveFileName(QWidget*, const QString& title, const QString& path,
                                       const QString& filter) {
    calls.push_back({Kind::SaveFile, title, path + QLatin1Char('|') + filter});
    const QStringList files = nextFiles();
    return files.isEmpty() ? QString() : files.first();
}

QString RecordingDialogs::folderName(QWidget*, const QString& title, const QString& folder,
                                     const MissingFolder& missing) {
    calls.push_back({Kind::Folder, title, folder});
    // Each pass uses up one answer, so the loop ends even if `missing` keeps returning true. With
    // "/new" (no folder) and then "/old" (a folder) queued, a true from `missing` leads to "/old";
    // with "/new" alone the dialog is cancelled.
    for (;;) {
        const QStringList files = nextFiles();
        if (files.isEmpty()) return QString();
        if (QFileInfo(files.first()).isDir() || !missing) return files.first();
        if (!missing(files.first())) return QString();
    }
}

std::optional<QColor> RecordingDialogs::colour(QWidget*, const QColor& initial) {
    calls.push_back({Kind::Colour, QString(), initial.name()});
    const auto answer = takeFront(colourAnswers);
    // An invalid colour becomes nullopt, so callers have one form of cancel to check.
    if (!answer || !answer->isValid()) return std::nullopt;
    return answer;
}

std::optional<QFont> RecordingDialogs::font(QWidget*, const QFont& initial) {
    calls.push_back({Kind::Font, QString(), initial.family()});
    return takeFront(fontAnswers);
}

} // namespace canterel
