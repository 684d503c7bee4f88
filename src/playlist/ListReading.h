#pragma once

#include "playlist/FlatListRows.h"
#include "playlist/PlaylistFiles.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace canterel {

// What the reading of a list file gave, ready to go into the list at once.
struct ListRead {
    QString why;          // the file was not read, and why; empty when it was
    bool empty = false;   // the file holds nothing to read
    bool whole = true;    // read to its end, not stopped partway
    std::vector<FlatListItem> rows;
    QStringList foreignNamed; // songs there under names that are not UTF-8, and why
};

// A list file read off the window's thread: a list of hundreds of thousands of rows takes
// seconds to read and to look up on disk, and the window answers meanwhile (it paints, the clock
// moves, the close button works). The worker touches only what it owns: the file's name, its
// bytes and the rows it makes; the window's thread takes the rows once they are whole and puts
// them into the list in one step, so that nothing (a song's end, the close) meets a list half
// filled. A reading that takes more than a moment tells how far it is. The object's end (the
// playlist window's, at the program's end) stops the reading and waits for the worker, and
// nothing of the list is changed: what was there is what is saved.
class ListReading : public QObject {
    Q_OBJECT
public:
    // Reads the list; `steps` asks at every line whether to stop and is told of each song read.
    using Read = std::function<ListRead(const ListSteps& steps)>;
    using Fill = std::function<void(ListRead read)>;

    explicit ListReading(QObject* parent = nullptr);
    ~ListReading() override;
    ListReading(const ListReading&) = delete;
    ListReading& operator=(const ListReading&) = delete;

    // Reads `fileName` by `read` on a worker, then calls `fill` on this thread with what it gave.
    // A reading under way is given up first: its rows never come.
    void Start(const QString& fileName, Read read, Fill fill);
    // Gives up the reading under way: its rows never come. Returns once the worker has stopped,
    // within milliseconds at any step of the reading.
    void Stop();
    // A list is being read; its rows are still to come.
    bool Running() const { return state_ != nullptr; }

signals:
    // What to show of the reading: "12000 songs read from party.m3u", the songs the list gave so
    // far; empty once it has ended, and while it is too soon to say.
    void progressed(const QString& text);

private:
    struct State;
    void check();

    std::unique_ptr<State> state_;
    Fill fill_;
    QString name_;
    QTimer* poll_;
    QElapsedTimer since_;
    bool told_ = false;
};

} // namespace canterel
