// The playlist window's lists on disk: Save Playlist, Load Playlist, and the saved list written
// when the window unloads at the program's end. Lists are read aside in ListReadsAside.
#include "playlist/UserList.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "core/ShownNames.h"
#include "core/Registry.h"
#include "core/SystemHelpers.h"
#include "settings/ThemeClass.h"
#include "ui/cFileDialog.h"
#include "player/PlayerPosition.h"
#include "playlist/MouseHook.h"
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

} // namespace

QString SavedPlaylistPath() {
    return ProgramDataDir() + QStringLiteral("/Canterel.ini");
}

// The unload at the program's end: the wheel hook goes, the position is recorded, and a list
// with rows is written as the saved list (an empty list leaves the previous one on disk).
UserList::~UserList() {
    // A list still being read is given up: the rows are saved as they are.
    reads_.Stop();
    SaveOnUnload();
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
    for (const int row : reads_.AddedDuringSavedRead(list_->ListCount()))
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

void UserList::SavedListHoldsItsFirstRows(int rows) {
    savedRows_ = WrittenRows(Entries(*list_, rows), {});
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
