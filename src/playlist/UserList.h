#pragma once

#include "playlist/FlatList.h"

#include <QWidget>

namespace canterel {

// The playlist window; one instance, reached (and created hidden) through form<UserList>().
class UserList : public QWidget {
    Q_OBJECT
public:
    explicit UserList(QWidget* parent = nullptr);

    FlatList& MMLISTA() { return *list_; }

    // Marks the entry as playing and opens it with automatic play; when the open succeeds the
    // entry becomes the current one (CurrentIndex). The open's result.
    bool fnChangeSong(int index);

private:
    FlatList* list_;
};

} // namespace canterel
