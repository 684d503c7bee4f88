#pragma once

#include <QWidget>

namespace canterel {

// The playlist window; one instance, reached (and created hidden) through form<UserList>().
class UserList : public QWidget {
    Q_OBJECT
public:
    explicit UserList(QWidget* parent = nullptr);
};

} // namespace canterel
