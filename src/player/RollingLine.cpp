#include "player/RollingLine.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

namespace canterel {

namespace {
constexpr int StepMs = 30;    // one pixel each step: about 33 pixels a second
constexpr int RestSteps = 50; // 1.5 s at the text's start
constexpr int RollGap = 40;       // between the text's end and its start coming round
} // namespace

RollingLine::RollingLine(QWidget* parent) : QLabel(parent), timer_(new QTimer(this)) {
    timer_->setInterval(StepMs);
    connect(timer_, &QTimer::timeout, this, &RollingLine::step);
}

void RollingLine::Roll(const QString& text) {
    setText(text);
    textWidth_ = fontMetrics().horizontalAdvance(text);
    offset_ = 0;
    rest_ = RestSteps;
    if (textWidth_ > width())
        timer_->start();
    else
        timer_->stop();
    update();
}

void RollingLine::SetStill(const QString& text) {
    timer_->stop();
    offset_ = 0;
    setText(text);
}

bool RollingLine::Rolling() const {
    return timer_->isActive();
}

int RollingLine::RunMs() const {
    return Rolling() ? (RestSteps + runLength()) * StepMs : 0;
}

int RollingLine::runLength() const {
    return textWidth_ + RollGap;
}

void RollingLine::step() {
    if (rest_ > 0) {
        --rest_;
        return;
    }
    if (++offset_ >= runLength()) {
        offset_ = 0;
        rest_ = RestSteps;
    }
    update();
}

void RollingLine::paintEvent(QPaintEvent* event) {
    if (!Rolling()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    // The text, and its start coming round after it.
    for (const int x : {-offset_, runLength() - offset_})
        painter.drawText(QRect(x, 0, textWidth_, height()), flags, text());
}

} // namespace canterel
