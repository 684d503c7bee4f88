// The playlist window's lists on disk: Save Playlist, Load Playlist, the saved list read at
// start-up and written when the window unloads at the program's end.
#include "playlist/UserList.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "core/ShownNames.h"
#include "core/Registry.h"
#include "core/SystemHelpers.h"
#include "core/TimeHelpers.h"
#include "engine/MP3Class.h"
#include "engine/PlaybackState.h"
#include "platform/shell/ForeignNames.h"
#include "settings/ThemeClass.h"
#include "ui/cFileDialog.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "player/SessionEnd.h"
#include "playlist/MouseHook.h"
#include "playlist/ListReading.h"
#include "playlist/PlaylistFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace canterel {

namespace {

// The entries of the list's first `count` rows (all of them by default).
PlaylistEntries Entries(FlatList& list, int count = -1) {
    const int rows = count < 0 ? list.ListCount() : std::min(count, list.ListCount());
    PlaylistEntries entries;
    entries.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        entries.push_back({list.ListString(i), list.ListTime(i), list.ListPath(i)});
    return entries;
}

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

// A list that could not be written leaves the old file whole; the user is told why.
void TellUnwritten(QWidget* parent, const platform::FileWriteResult& written) {
    if (written.ok) return;
    CurrentDialogs().messageBox(parent, AppName,
                                QStringLiteral("The playlist was not saved.\n") + written.error,
                                MessageIcon::Exclamation, MessageButtons::Ok);
}

// A row as a box names it: its text, or its file's name when it has none.
QString RowName(const PlaylistEntry& entry) {
    return entry.text.isEmpty() ? QFileInfo(entry.path).fileName() : entry.text;
}

// The rows an M3U file cannot hold, named under each reason (mostly a song whose length could not
// be read); empty for none.
QString LeftOutText(const PlaylistEntries& entries, const std::vector<LeftOutRow>& leftOut) {
    const std::pair<LeftOutWhy, const char*> reasons[] = {
        {LeftOutWhy::NoLength, "PlaylistRowsUnsaved"},
        {LeftOutWhy::NotAsItIs, "PlaylistRowsNotAsTheyAre"},
        {LeftOutWhy::PastLimits, "PlaylistRowsPastLimits"},
    };
    QStringList told;
    for (const auto& [why, key] : reasons) {
        ShownNames names;
        for (const LeftOutRow& row : leftOut)
            if (row.why == why) names.Add(RowName(entries[size_t(row.row)]));
        if (!names.IsEmpty())
            told << GetText(QString::fromLatin1(key)).arg(names.Lines().join(u'\n'));
    }
    return told.join(QStringLiteral("\n\n"));
}

// The rows left out of an M3U file; the user learns which.
void TellLeftOut(QWidget* parent, const PlaylistEntries& entries,
                 const std::vector<LeftOutRow>& leftOut) {
    const QString told = LeftOutText(entries, leftOut);
    if (told.isEmpty()) return;
    CurrentDialogs().messageBox(parent, AppName, told, MessageIcon::Exclamation,
                                MessageButtons::Ok);
}

// Writes the rows as `text` holds them; a failed write, and rows the file could not hold, are
// told. Whether the file was written.
bool SaveRows(QWidget* parent, const QString& path, const PlaylistEntries& entries,
              const M3uText& text) {
    const platform::FileWriteResult written = platform::ReplaceFile(path, {text.bytes});
    TellUnwritten(parent, written);
    if (written.ok) TellLeftOut(parent, entries, text.leftOut);
    return written.ok;
}

// How many rows written name each song, those left out aside.
SongRowCounts WrittenRows(const PlaylistEntries& entries, const std::vector<LeftOutRow>& leftOut) {
    std::vector<bool> out(entries.size());
    for (const LeftOutRow& row : leftOut)
        out[size_t(row.row)] = true;
    SongRowCounts written;
    written.reserve(qsizetype(entries.size() - leftOut.size()));
    for (size_t row = 0; row < entries.size(); ++row)
        if (!out[row]) ++written[entries[row].path];
    return written;
}

// The rows left out of the writing that the saved list on disk holds and the host still has: of a
// song the saved list names n times and the host's list m times, fewer than the lesser would be
// written. The writing itself would lose them.
std::vector<LeftOutRow> LostFromSavedList(const PlaylistEntries& entries,
                                          const std::vector<LeftOutRow>& leftOut,
                                          const SongRowCounts& saved) {
    struct Count {
        qsizetype had = 0;     // rows of the host's list
        qsizetype written = 0; // of those, rows written
    };
    QHash<QString, Count> songs; // the songs of the saved list among the rows left out
    for (const LeftOutRow& row : leftOut) {
        const QString& path = entries[size_t(row.row)].path;
        if (saved.contains(path)) songs.insert(path, {});
    }
    if (songs.isEmpty()) return {};
    std::vector<bool> out(entries.size());
    for (const LeftOutRow& row : leftOut)
        out[size_t(row.row)] = true;
    for (size_t row = 0; row < entries.size(); ++row) {
        const auto song = songs.find(entries[row].path);
        if (song == songs.end()) continue;
        ++song->had;
        if (!out[row]) ++song->written;
    }
    std::vector<LeftOutRow> lost;
    for (const LeftOutRow& row : leftOut) {
        const QString& path = entries[size_t(row.row)].path;
        const auto song = songs.constFind(path);
        if (song != songs.cend() && song->written < std::min(saved.value(path), song->had))
            lost.push_back(row);
    }
    return lost;
}

// Whether the file `path` holds `bytes` and no more: a size that differs tells at once.
bool FileHolds(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.size() != bytes.size() || !file.open(QIODevice::ReadOnly)) return false;
    return file.readAll() == bytes;
}

// The saved list is not written over: rows of it the host still has could not be written (a text
// grown past the limits, a song whose length is gone), which the writing would lose; or it holds
// every row that could be written already. The user learns every row that is not saved, and that
// the file is kept as it was.
void TellSavedListKept(QWidget* parent, const PlaylistEntries& entries,
                       const std::vector<LeftOutRow>& leftOut, bool rowsWouldGo) {
    const QString kept = rowsWouldGo ? QStringLiteral("The saved playlist is kept as it was: "
                                                      "writing the playlist over it would lose "
                                                      "some of its rows.")
                                     : QStringLiteral("The saved playlist is kept as it was.");
    CurrentDialogs().messageBox(parent, AppName,
                                kept + QStringLiteral("\n\n") + LeftOutText(entries, leftOut),
                                MessageIcon::Exclamation, MessageButtons::Ok);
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
    FlatList& list = form<UserList>().MMLISTA();
    const int rows = int(read.rows.size());
    put(std::move(read.rows));
    form<UserList>().KeepListFile(read.whole ? QString() : fileName);
    // The rows the host added meanwhile follow the list's: the file does not hold them.
    form<UserList>().SavedListHolds(read.whole ? Entries(list, rows) : PlaylistEntries());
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

QString SavedPlaylistPath() {
    return ProgramDataDir() + QStringLiteral("/Canterel.ini");
}

void LoadM3u(const QString& fileName) {
    FillSavedList(fileName, ReadSavedList(fileName, {EndAsked, {}}), PutHereAndNow);
}

void LoadM3uList(const QString& fileName) {
    FillChosenList(ReadChosenList(fileName, {EndAsked, {}}), PutHereAndNow);
}

void UserList::ReadSavedListAside(const QString& fileName, std::function<void()> then) {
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
    savedMeanwhile_.Begin(list_->ListCount());
    savedListPending_ = true;
}

ListReading* UserList::NewReading() {
    auto* reading = new ListReading(this);
    // The player is there whenever a list is read, at the start as later.
    connect(reading, &ListReading::progressed, this, [](const QString& text) {
        if (isLoaded<Player>()) form<Player>().ShowProgress(text);
    });
    return reading;
}

void UserList::ReadChosenListAside(const QString& fileName) {
    ListReading* reading = NewReading();
    chosenReads_.push_back({reading, {}});
    chosenReads_.back().meanwhile.Begin(list_->ListCount());
    reading->Start(
        fileName, [fileName](const ListSteps& steps) { return ReadChosenList(fileName, steps); },
        [this, reading](ListRead read) { ChosenListIn(reading, std::move(read)); });
}

// The list chosen replaces the lists chosen before it and the saved list the start still reads:
// those reads are given up, and the end writes the rows the host sees. One that replaces nothing
// leaves them going on: their rows come in, and are saved at the end, as without the Load.
void UserList::ChosenListIn(const ListReading* reading, ListRead read) {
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
void UserList::GiveUpChosenReads(std::vector<ChosenRead>::iterator end) {
    for (auto chosen = chosenReads_.begin(); chosen != end; ++chosen) {
        chosen->reading->Stop();
        chosen->reading->deleteLater();
    }
    chosenReads_.erase(chosenReads_.begin(), end);
}

void UserList::PutReadRows(std::vector<FlatListItem> rows) {
    RowsDuringRead none;
    PutRows(std::move(rows), none);
}

void UserList::PutRows(std::vector<FlatListItem> rows, RowsDuringRead& meanwhile) {
    // The host's rows keep their marks: the open song's row and the one drawn as playing.
    const int first = int(rows.size());
    int current = -1;
    int playing = -1;
    const std::vector<int> kept = meanwhile.Added(list_->ListCount());
    for (const int row : kept) {
        if (row == CurrentIndex) current = int(rows.size());
        if (row == list_->CurrentPlaying()) playing = int(rows.size());
        rows.push_back({list_->ListString(row), list_->ListTime(row), list_->ListPath(row),
                        list_->ToLookUp(row)});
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
    list_->Clear();
    list_->AddItems(std::move(rows));
    for (size_t i = 0; i < others.size(); ++i)
        *others[i] = still[i].Refilled(first, kept);
    if (playing >= first) list_->SetCurrentPlaying(playing);
    if (current >= first) CurrentIndex = current;
    list_->Refresh();
}

void UserList::GiveUpSavedRead() {
    savedReading_->Stop();
    savedMeanwhile_.End();
    if (std::exchange(savedListPending_, false)) KeepListFile(QString());
}

void UserList::ListReplaced() {
    GiveUpChosenReads(chosenReads_.end());
    GiveUpSavedRead();
}

// The unload at the program's end: the wheel hook goes, the position is recorded, and a list
// with rows is written as the saved list (an empty list leaves the previous one on disk).
UserList::~UserList() {
    // A list still being read is given up: the rows are saved as they are.
    GiveUpChosenReads(chosenReads_.end());
    savedReading_->Stop();
    SaveOnUnload();
}

bool UserList::ReadingList() const {
    return savedReading_->Running() || !chosenReads_.empty();
}

bool UserList::ReadingList(ReadAside which) const {
    return which == ReadAside::SavedList ? savedReading_->Running() : !chosenReads_.empty();
}

void UserList::SaveOnUnload() {
    ErrorReport report(QStringLiteral("UserlList->Unload"));
    report.step(1, [] { UnhookWheel(); });
    SaveState();
}

void UserList::SaveState() {
    ErrorReport report(QStringLiteral("UserlList->Unload"));
    report.step(2, [this] {
        if (StandsWithinReach(*this))
            SetRegValue(ProgramKey, UserListPositionValue, ListPositionText(*this));
    });
    report.step(3, [this] {
        if (list_->ListCount() < 1) return;
        if (keptListFile_ == SavedPlaylistPath() && QFileInfo::exists(keptListFile_)) {
            TellListKept();
            return;
        }
        // The host's list as it stands, the rows that cannot be written named; unless a row of
        // the saved list that the host still has would be lost by the writing.
        const PlaylistEntries entries = Entries(*list_);
        // A row of a song the saved list holds is written back without a length as it was read,
        // and so is a row whose song an add had still to look up.
        const M3uText text = M3uBytes(entries, QString(), [this, &entries](qsizetype row) {
            return savedRows_.contains(entries[size_t(row)].path) || list_->ToLookUp(int(row));
        });
        const bool lost = !LostFromSavedList(entries, text.leftOut, savedRows_).empty();
        // Rows left out where the file holds the rest as they are: it is not written again.
        if (!text.leftOut.empty() && QFileInfo::exists(SavedPlaylistPath()) &&
            (lost || FileHolds(SavedPlaylistPath(), text.bytes))) {
            TellSavedListKept(this, entries, text.leftOut, lost);
            return;
        }
        QDir().mkpath(ProgramDataDir());
        if (SaveRows(this, SavedPlaylistPath(), entries, text))
            savedRows_ = WrittenRows(entries, text.leftOut);
    });
}

// The saved list is left as it is at the end: not read at the start (the host was told then), or
// still being read. Rows the host added while it was read are named in a box: they are not saved.
void UserList::TellListKept() {
    QStringList added;
    if (savedListPending_)
        for (const int row : savedMeanwhile_.Added(list_->ListCount()))
            added << list_->ListString(row);
    if (added.isEmpty()) {
        std::fprintf(stderr, "canterel: the playlist was not saved: %s was not read at the start "
                             "and is left as it is\n", qPrintable(keptListFile_));
        return;
    }
    ShownNames names;
    for (const QString& name : added)
        names.Add(name);
    CurrentDialogs().messageBox(
        this, AppName,
        QStringLiteral("The playlist was not saved: the saved playlist was still being read, and "
                       "is left as it is. These songs added meanwhile are not in it:\n%1")
            .arg(names.Lines().join(u'\n')),
        MessageIcon::Exclamation, MessageButtons::Ok);
}

void UserList::SavedListHolds(const PlaylistEntries& entries) {
    savedRows_ = WrittenRows(entries, {});
}

cFileDialog& UserList::PrepareDialog(const QString& titleKey, const QString& filter, qint32 flags) {
    if (!AddDialog) AddDialog = std::make_unique<cFileDialog>();
    AddDialog->hWnd = this;
    AddDialog->DialogTitle = QStringLiteral("CTR: ") + GetText(titleKey);
    AddDialog->Filter = filter;
    AddDialog->InitDir = Theme ? ExistingFolder(Theme->MusicPath()) : QString();
    AddDialog->Filename.clear();
    AddDialog->flags = flags;
    return *AddDialog;
}

void UserList::fnListSave() {
    ErrorReport report(QStringLiteral("UserList->ListSave"));
    if (list_->ListCount() == 0) return;
    report.step(2, [this] {
        PrepareDialog(QStringLiteral("SavePlaylist"),
                      GetText(QStringLiteral("FilterPlaylist")) + QStringLiteral(" (*m3u)|*.m3u"), 0)
            .ShowSave();
    });
    report.step(3, [] {
        if (Theme) Theme->SetMusicPath(QDir::currentPath());
    });
    QString name = AddDialog ? AddDialog->Filename : QString();
    if (name.isEmpty()) return;
    const QString folder = QFileInfo(name).absolutePath() + u'/';
    if (!name.toLower().endsWith(QStringLiteral(".m3u"))) {
        name += QStringLiteral(".m3u");
        // The dialog asked about the name as typed; the name written is another one.
        if (QFileInfo::exists(name) &&
            CurrentDialogs().messageBox(this, AppName, GetText(QStringLiteral("FileOverwrite")).arg(name),
                                        MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
            return;
    }
    report.step(7, [&] {
        const PlaylistEntries entries = Entries(*list_);
        // A row whose song an add has still to look up is written without a length.
        SaveRows(this, name, entries, M3uBytes(entries, folder, [this](qsizetype row) {
                     return list_->ToLookUp(int(row));
                 }));
    });
    list_->Refresh();
}

void UserList::fnListLoad() {
    ErrorReport report(QStringLiteral("UserList->ListLoad"));
    report.step(1, [this] {
        PrepareDialog(QStringLiteral("LoadPlaylist"),
                      GetText(QStringLiteral("FilterPlaylist")) +
                          QStringLiteral(" (*.pls,*.m3u,*.m3u8)|*.m3u;*.pls;*.m3u8"),
                      0)
            .ShowOpen();
    });
    report.step(2, [] {
        if (Theme) Theme->SetMusicPath(QDir::currentPath());
    });
    const QString name = AddDialog ? AddDialog->Filename : QString();
    if (name.isEmpty() || !QFileInfo::exists(name)) return;
    report.step(5, [&] { ReadChosenListAside(name); });
}

} // namespace canterel
