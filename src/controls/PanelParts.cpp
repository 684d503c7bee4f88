/*
 * Builds the picture labels of a panel and holds the state their dragging needs. A panel's event
 * filter feeds presses and moves to ThumbDrag and puts the thumb at the place it returns. An
 * effect's switch or level goes into VoiceEffectSlots first, then to the voice if one plays, and
 * is stored last. LEDs keep no flag of their own: the picture shown is the state.
 */
#include "controls/PanelParts.h"

#include "settings/VoiceEffectSlots.h"
#include "engine/PlaybackState.h"
#include "engine/VoiceEffectParameters.h"
#include "engine/VoicePlayback.h"
#include "platform/text/LeadingNumber.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace canterel {

QLabel* PanelPart(QWidget* panel, const char* name, int left, int top, const QPixmap& picture) {
    auto* part = new QLabel(panel);
    part->setObjectName(QLatin1String(name));
    part->setPixmap(picture);
    part->setGeometry(left, top, picture.width(), picture.height());
    part->installEventFilter(panel);
    return part;
}

// Copies of a pixmap share its cache key, so `unlit` must be the pixmap the LED was given or a
// copy; an equal picture built separately would read as lit.
bool LedLit(const QLabel* led, const QPixmap& unlit) {
    return led->pixmap().cacheKey() != unlit.cacheKey();
}

void ShowLed(QLabel* led, bool lit, const QPixmap& litPicture, const QPixmap& unlit) {
    led->setPixmap(lit ? litPicture : unlit);
}

void ThumbDrag::Press(double at) {
    press_ = static_cast<int>(platform::RoundHalfEven(at));
    dragging_ = true;
}

int ThumbDrag::Moved(int place, double at, int first, int last) const {
    // `at` counts from the thumb's own edge, which moves along: a thumb at 267 pressed at 5, with
    // the pointer now at 9, goes to 271, where the pointer is at 5 again.
    return std::clamp(static_cast<int>(platform::RoundHalfEven(place - (press_ - at))), first, last);
}

LevelMeter::LevelMeter(QWidget* parent)
    : QWidget(parent), dark_(SkinPart(QStringLiteral("voice-meter-off"))),
      bright_(SkinPart(QStringLiteral("voice-meter-on"))) {
    // Qt does not clear the widget before painting, so paintEvent must cover every row: 20 lit
    // rows leave 43 dark ones, 63 in all.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LevelMeter::SetLitRows(int rows) {
    rows = std::clamp(rows, 0, Rows);
    if (rows == lit_) return;
    lit_ = rows;
    update();
}

// The top rows from the dark bar, the bottom `lit_` rows from the lit one.
void LevelMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int split = Rows - lit_;
    // A source height of 0 would mean the whole picture.
    if (split > 0) p.drawPixmap(0, 0, dark_, 0, 0, width(), split);
    if (lit_ > 0) p.drawPixmap(0, split, bright_, 0, split, width(), lit_);
}

// `index` counts from 0 as the slots do, while the engine calls count effects from 1.
void SetVoiceEffectOn(int index, bool on) {
    VoiceEffectSlots[size_t(index)].On = on;
    if (VoicePlaying) {
        if (on)
            SetEffects(index + 1);
        else
            RemRffect(index + 1);
    }
    StoreEffectSlots();
}

void SetVoiceEffectLevel(int index, int level) {
    VoiceEffectSlot& slot = VoiceEffectSlots[size_t(index)];
    slot.Level = qint16(level);
    slot.Value = VoiceEffectValue(index + 1, level);
    // Every effect, the echo too, is heard at its new level at once.
    if (VoicePlaying) SetEffects(index + 1);
    StoreEffectSlots();
}

} // namespace canterel
