#include "playlist/UserList.h"

#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"

namespace canterel {

UserList::UserList(QWidget* parent) : QWidget(parent), list_(new FlatList(this)) {}

bool UserList::fnChangeSong(qint16 index) {
    list_->CurrentPlaying = index;
    const bool opened = OpenName(list_->ListPath(index), true);
    if (opened) CurrentIndex = index;
    return opened;
}

} // namespace canterel
