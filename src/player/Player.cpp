#include "player/Player.h"

namespace canterel {

Player::Player(QWidget* parent) : QWidget(parent) {}

} // namespace canterel
