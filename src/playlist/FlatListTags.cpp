// Rows made from media files: files dropped on the list, and row texts read from file tags.
#include "playlist/FlatList.h"

#include "core/EndAsked.h"
#include "core/SystemHelpers.h"
#include "core/TimeHelpers.h"
#include "engine/MP3Class.h"
#include "engine/VerifyFile.h"
#include "playlist/AddingTurn.h"
#include "playlist/TagRowText.h"

#include <QFileInfo>
#include <QSet>

namespace canterel {

namespace {
// The kinds of file a drop takes, by extension in capitals.
bool DroppableSong(const QString& path) {
    static const QSet<QString> kinds = {QStringLiteral("MID"), QStringLiteral("MP3"),
                                        QStringLiteral("KAR"), QStringLiteral("OGG"),
                                        QStringLiteral("LRS"), QStringLiteral("LRC"),
                                        QStringLiteral("KOK"), QStringLiteral("CDG")};
    return kinds.contains(QFileInfo(path).suffix().toUpper());
}
} // namespace

void FlatList::DropFiles(const QStringList& paths) {
    QStringList accepted;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) continue;
        // A lyrics or CD+G file stands for its song, which gives the row its length.
        if (DroppableSong(path)) accepted << VerifyFile(path);
    }
    const EventsMidway midway;
    for (const QString& path : accepted) {
        if (EndAsked()) return; // the end waits for this loop
        MP3Class tag;
        tag.setFilename(path);
        QString title, time;
        if (tag.ReadFile()) {
            title = TagRowText(tag);
            time = FormatTime(tag.Length());
        }
        if (title.isEmpty()) title = TrimAtNull(QFileInfo(path).fileName());
        AddItem(title, time, path);
        Refresh();
        AddingTurn();
    }
}

void RowFromTags(FlatListItem& row) {
    MP3Class tag;
    tag.setFilename(row.ItemPath);
    if (!tag.ReadFile()) return;
    const QString title = TagRowText(tag);
    row.ItemText = title.isEmpty() ? tag.BaseName() : title;
    row.ItemTime = FormatTime(tag.Length());
}

void FlatList::fillFromTags(int index) {
    FlatListItem& row = rows_.row(index);
    row.ToLookUp = false;
    RowFromTags(row);
}

void FlatList::readItem() {
    if (ListCount() == 0) return;
    fillFromTags(ListCount() - 1);
    LetEventsRun();
}

void FlatList::lookItem(int num) {
    if (num < 0 || num >= ListCount()) return;
    fillFromTags(num);
    if (visible(num)) DrawRow(num, false);
}

} // namespace canterel
