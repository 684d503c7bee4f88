#include "playlist/UserList.h"

namespace canterel {

UserList::UserList(QWidget* parent) : QWidget(parent) {}

} // namespace canterel
