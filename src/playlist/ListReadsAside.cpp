// The playlist window's lists read aside: the start's read of the saved list, the lists the host
// chose with Load Playlist, and the rows the host adds during each, which follow its rows.
#include "playlist/ListReadsAside.h"

#include "core/Dialogs.h"
#include "core/EndAsked.h"
#include "core/ErrorReport.h"
#include "core/TimeHelpers.h"
#include "engine/MP3Class.h"
#include "engine/PlaybackState.h"
#include "platform/shell/ForeignNames.h"
#include "player/Player.h"
#include "playlist/ListReading.h"
#include "playlist/PlaylistFiles.h"
#include "playlist/UserList.h"
#include "ui/Forms.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace canterel {

namespace {

// The entries as rows, made on the reading's thread: a row with neither a text nor a time is
// filled from its file's tags there, as AddItem would do on the window's.
std::vector<FlatListItem> RowsOf(PlaylistEntries entries, const ListSteps& steps) {
    std::vector<FlatListItem> rows;
    rows.reserve(entries.size());
    for (PlaylistEntry& entry : entries) {
        if (steps.Stopped()) break;
        rows.push_back({std::move(entry.text), std::move(entry.time), std::move(entry.path)});
        if (rows.back().ItemText.isEmpty() && rows.back().ItemTime.isEmpty())
            RowFromTags(rows.back());
    }
    return rows;
}

// What a list's parse gives: its rows, and its songs there under names that are not UTF-8; or why
// it was refused.
ListRead ReadOf(ListParse parse, const ListSteps& steps) {
    ListRead read;
    read.why = std::move(parse.why);
    if (parse.whole) read.foreignNamed = ForeignNamedSongs(parse.entries, steps.stopped);
    read.rows = RowsOf(std::move(parse.entries), steps);
    read.whole = parse.whole && !steps.Stopped();
    return read;
}

// Puts a list's rows in place of the rows in one step: nothing runs between the old rows going
// and the new ones being there. The rows the host added while it was read aside follow them.
using PutRows = std::function<void(std::vector<FlatListItem> rows)>;

// Read here and now, a list replaces every row.
void PutHereAndNow(std::vector<FlatListItem> rows) {
    form<UserList>().PutReadRows(std::move(rows));
}

// A row of the saved list whose length the list did not give (-1) or gave past the longest takes
// its song's own length when the song is there and it can be read; else it stays without one,
// and the end writes it back so.
void LengthsFromSongs(PlaylistEntries& entries, const std::function<bool()>& stopped) {
    for (PlaylistEntry& entry : entries) {
        if (!entry.time.isEmpty() || platform::KeepsForeignBytes(entry.path)) continue;
        if (stopped && stopped()) return;
        if (!QFileInfo(entry.path).isFile()) continue;
        MP3Class tag;
        tag.setFilename(entry.path);
        if (tag.ReadFile()) entry.time = FormatTime(tag.Length());
    }
}

// Songs of a list that are there under names that are not UTF-8 cannot be opened by the names the
// list gives: the user learns which, and why.
void TellForeignNames(QWidget* parent, QStringList songs) {
    constexpr int NamesShown = 10;
    if (songs.isEmpty()) return;
    if (songs.size() > NamesShown) {
        const qsizetype all = songs.size();
        songs.resize(NamesShown);
        songs << QStringLiteral("... (%1)").arg(all);
    }
    CurrentDialogs().messageBox(parent, AppName,
                                QStringLiteral("These songs of the playlist cannot be opened:\n") +
                                    songs.join(u'\n'),
                                MessageIcon::Exclamation, MessageButtons::Ok);
}

// A saved list that was not read stays as it was: the user learns why, and that the playlist
// will not be saved over it at the end (its songs would be lost with it).
void KeepSavedList(const QString& fileName, const QString& why) {
    form<UserList>().KeepListFile(fileName);
    CurrentDialogs().messageBox(isLoaded<Player>() ? &form<Player>() : nullptr, AppName,
                                QStringLiteral("The saved playlist was not read.\n%1\nThe file is "
                                               "left as it is: the playlist is not saved over it.")
                                    .arg(why),
                                MessageIcon::Exclamation, MessageButtons::Ok);
}

// The saved list at start-up, read on any thread: one that cannot be read, is far too large or
// holds no list at all says why. `steps` ends the read early (the program's end, which does not
// wait for a long list) and is told of each song read.
ListRead ReadSavedList(const QString& fileName, const ListSteps& steps) {
    ListRead read;
    const std::optional<QByteArray> bytes = ReadListBytes(fileName, &read.why, steps);
    read.whole = !steps.Stopped();
    if (!bytes) return read;
    if (bytes->trimmed().isEmpty()) { // nothing to read, nothing to keep
        read.empty = true;
        return read;
    }
    ListParse parse = ParseList(fileName, *bytes, ListKind::SavedM3u, steps);
    if (parse.why.isEmpty() && parse.whole && !parse.holdsM3u)
        parse.why = fileName + QStringLiteral(": it holds no playlist (no \"#EXTM3U\" or \"#EXTINF\" line)");
    if (parse.why.isEmpty()) LengthsFromSongs(parse.entries, steps.stopped);
    return ReadOf(std::move(parse), steps);
}

// A saved list that was not read is passed over and kept, and the playlist starts empty. Its
// songs there under names that are not UTF-8 keep their rows and are named, as a list the user
// loads. What the file holds is recorded: the end does not lose a row of it the host still has.
// Read in part
// (an end signal came), the part is not saved over the whole; read whole, it is saved over at
// the end.
void FillSavedList(const QString& fileName, ListRead read, const PutRows& put) {
    if (read.empty) {
        form<UserList>().KeepListFile(QString());
        return;
    }
    if (!read.why.isEmpty()) {
        KeepSavedList(fileName, read.why);
        return;
    }
    const int rows = int(read.rows.size());
    put(std::move(read.rows));
    form<UserList>().KeepListFile(read.whole ? QString() : fileName);
    // The rows the host added meanwhile follow the list's: the file does not hold them.
    form<UserList>().SavedListHoldsItsFirstRows(read.whole ? rows : 0);
    TellForeignNames(isLoaded<Player>() ? &form<Player>() : nullptr, std::move(read.foreignNamed));
}

// A list the user chose, read on any thread.
ListRead ReadChosenList(const QString& fileName, const ListSteps& steps) {
    ListRead read;
    const std::optional<QByteArray> bytes = ReadListBytes(fileName, &read.why, steps);
    read.whole = !steps.Stopped();
    if (!bytes) return read;
    if (bytes->isEmpty()) {
        read.empty = true;
        return read;
    }
    return ReadOf(ParseList(fileName, *bytes, KindByName(fileName), steps), steps);
}

// Whether a list the user chose replaces the rows: read whole, it does, with none when it holds no
// entry; unread, refused, of no bytes or given up, it replaces nothing.
bool ReplacesRows(const ListRead& read) {
    return read.why.isEmpty() && !read.empty && read.whole;
}

// A list the user chose replaces the rows; one that cannot be read leaves the playlist as it
// was, and says why.
void FillChosenList(ListRead read, const PutRows& put) {
    if (!read.why.isEmpty()) {
        CurrentDialogs().messageBox(&form<UserList>(), AppName,
                                    QStringLiteral("The playlist was not read.\n") + read.why,
                                    MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    if (!ReplacesRows(read)) return;
    put(std::move(read.rows));
    TellForeignNames(&form<UserList>(), std::move(read.foreignNamed));
}

} // namespace

void LoadM3u(const QString& fileName) {
    FillSavedList(fileName, ReadSavedList(fileName, {EndAsked, {}}), PutHereAndNow);
}

void LoadM3uList(const QString& fileName) {
    FillChosenList(ReadChosenList(fileName, {EndAsked, {}}), PutHereAndNow);
}

ListReadsAside::ListReadsAside(UserList& window, FlatList& list)
    : window_(window), list_(list), savedReading_(NewReading()) {}

void ListReadsAside::ReadSavedListAside(const QString& fileName, std::function<void()> then) {
    savedReading_->Start(
        fileName, [fileName](const ListSteps& steps) { return ReadSavedList(fileName, steps); },
        [this, fileName, then = std::move(then)](ListRead read) {
            savedListPending_ = false;
            FillSavedList(fileName, std::move(read), [this](std::vector<FlatListItem> rows) {
                PutRows(std::move(rows), savedMeanwhile_);
            });
            savedMeanwhile_.End();
            if (then) then();
        });
    savedMeanwhile_.Begin(list_.ListCount());
    savedListPending_ = true;
}

ListReading* ListReadsAside::NewReading() {
    auto* reading = new ListReading(&window_);
    // The player is there whenever a list is read, at the start as later.
    QObject::connect(reading, &ListReading::progressed, &window_, [](const QString& text) {
        if (isLoaded<Player>()) form<Player>().ShowProgress(text);
    });
    return reading;
}

void ListReadsAside::ReadChosenListAside(const QString& fileName) {
    ListReading* reading = NewReading();
    chosenReads_.push_back({reading, {}});
    chosenReads_.back().meanwhile.Begin(list_.ListCount());
    reading->Start(
        fileName, [fileName](const ListSteps& steps) { return ReadChosenList(fileName, steps); },
        [this, reading](ListRead read) { ChosenListIn(reading, std::move(read)); });
}

// The list chosen replaces the lists chosen before it and the saved list the start still reads:
// those reads are given up, and the end writes the rows the host sees. One that replaces nothing
// leaves them going on: their rows come in, and are saved at the end, as without the Load.
void ListReadsAside::ChosenListIn(const ListReading* reading, ListRead read) {
    auto in = std::find_if(chosenReads_.begin(), chosenReads_.end(),
                           [reading](const ChosenRead& chosen) { return chosen.reading == reading; });
    if (ReplacesRows(read)) {
        GiveUpChosenReads(in);
        in = chosenReads_.begin();
        GiveUpSavedRead();
    }
    // Out of the reads under way before a box can let another come in.
    RowsDuringRead meanwhile = std::move(in->meanwhile);
    in->reading->deleteLater(); // its own timer's turn is still running
    chosenReads_.erase(in);
    FillChosenList(std::move(read), [this, &meanwhile](std::vector<FlatListItem> rows) {
        PutRows(std::move(rows), meanwhile);
    });
}

// Gives up the reads of the lists chosen before `end`: their rows never come.
void ListReadsAside::GiveUpChosenReads(std::vector<ChosenRead>::iterator end) {
    for (auto chosen = chosenReads_.begin(); chosen != end; ++chosen) {
        chosen->reading->Stop();
        chosen->reading->deleteLater();
    }
    chosenReads_.erase(chosenReads_.begin(), end);
}

void ListReadsAside::PutReadRows(std::vector<FlatListItem> rows) {
    RowsDuringRead none;
    PutRows(std::move(rows), none);
}

void ListReadsAside::PutRows(std::vector<FlatListItem> rows, RowsDuringRead& meanwhile) {
    // The host's rows keep their marks: the open song's row and the one drawn as playing.
    const int first = int(rows.size());
    int current = -1;
    int playing = -1;
    const std::vector<int> kept = meanwhile.Added(list_.ListCount());
    for (const int row : kept) {
        if (row == CurrentIndex) current = int(rows.size());
        if (row == list_.CurrentPlaying()) playing = int(rows.size());
        rows.push_back({list_.ListString(row), list_.ListTime(row), list_.ListPath(row),
                        list_.ToLookUp(row)});
    }
    meanwhile.End();
    // The reads still under way replace these rows in turn, as they would have replaced those
    // they replace; the rows the host added during each stay its own. They are taken aside while
    // the rows change, which they must not follow.
    std::vector<RowsDuringRead*> others{&savedMeanwhile_};
    for (ChosenRead& chosen : chosenReads_)
        others.push_back(&chosen.meanwhile);
    std::vector<RowsDuringRead> still;
    for (RowsDuringRead* other : others)
        still.push_back(std::exchange(*other, RowsDuringRead()));
    list_.Clear();
    list_.AddItems(std::move(rows));
    for (size_t i = 0; i < others.size(); ++i)
        *others[i] = still[i].Refilled(first, kept);
    if (playing >= first) list_.SetCurrentPlaying(playing);
    if (current >= first) CurrentIndex = current;
    list_.Refresh();
}

void ListReadsAside::GiveUpSavedRead() {
    savedReading_->Stop();
    savedMeanwhile_.End();
    if (std::exchange(savedListPending_, false)) window_.KeepListFile(QString());
}

void ListReadsAside::GiveUp() {
    GiveUpChosenReads(chosenReads_.end());
    GiveUpSavedRead();
}

void ListReadsAside::Stop() {
    GiveUpChosenReads(chosenReads_.end());
    savedReading_->Stop();
}

void ListReadsAside::Follow(const RowMap& map) {
    savedMeanwhile_.Follow(map);
    for (ChosenRead& chosen : chosenReads_)
        chosen.meanwhile.Follow(map);
}

std::vector<int> ListReadsAside::AddedDuringSavedRead(int count) const {
    return savedListPending_ ? savedMeanwhile_.Added(count) : std::vector<int>();
}

bool ListReadsAside::Reading() const {
    return savedReading_->Running() || !chosenReads_.empty();
}

bool ListReadsAside::Reading(ReadAside which) const {
    return which == ReadAside::SavedList ? savedReading_->Running() : !chosenReads_.empty();
}

} // namespace canterel
