#include "playlist/UserList.h"

#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"

namespace canterel {

UserList::UserList(QWidget* parent) : QWidget(parent), list_(new FlatList(this)) {
    list_->setObjectName(QStringLiteral("MMLISTA"));
    // The open song's row goes with its entry when rows are sorted, moved or removed, so next
    // and previous step from the song that plays.
    connect(list_, &FlatList::RowsMoved, this, [](const RowMap& map) {
        if (CurrentIndex >= 0 && CurrentIndex < map.size()) CurrentIndex = map[CurrentIndex];
    });
}

bool UserList::fnChangeSong(int index) {
    list_->SetCurrentPlaying(index);
    const bool opened = OpenName(list_->ListPath(index), true);
    if (opened) CurrentIndex = index;
    return opened;
}

} // namespace canterel
