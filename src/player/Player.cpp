#include "player/Player.h"

#include <QLabel>
#include <QTimer>

namespace canterel {

namespace {
constexpr int PlayerTimerMs = 500;
}

Player::Player(QWidget* parent)
    : QWidget(parent), bitLabel_(new QLabel(this)), hzLabel_(new QLabel(this)),
      mmTimer_(new QTimer(this)) {
    bitLabel_->setObjectName(QStringLiteral("BitLabel"));
    hzLabel_->setObjectName(QStringLiteral("HZLabel"));
    mmTimer_->setObjectName(QStringLiteral("mmTimer"));
    mmTimer_->setInterval(PlayerTimerMs);
}

void Player::Light(qint16 index, qint16 state) {
    if (index < 0 || index >= LampCount) return;
    lamps_[static_cast<size_t>(index)] = state;
    emit LightChanged(index, state);
}

qint16 Player::LampState(qint16 index) const {
    return index >= 0 && index < LampCount ? lamps_[static_cast<size_t>(index)] : 0;
}

void Player::PutLabels(const QString& title, const QString& artist) {
    title_ = title;
    artist_ = artist;
}

} // namespace canterel
