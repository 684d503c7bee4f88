#pragma once

#include "ui/SkinPictures.h"

#include <QPixmap>
#include <QWidget>

class QLabel;

// What the voice panel and the tone and effects panel share: LEDs that
// show one of two pictures, the drag of their thumbs, the level meter and the effect switches.
namespace canterel {

// A picture part of a panel, at (left, top) in its own size; mouse events go to the panel's
// event filter.
QLabel* PanelPart(QWidget* panel, const char* name, int left, int top, const QPixmap& picture);

// An LED is off while it shows the unlit picture.
bool LedLit(const QLabel* led, const QPixmap& unlit);
void ShowLed(QLabel* led, bool lit, const QPixmap& litPicture, const QPixmap& unlit);

// The drag shared by a panel's thumbs: the pointer's coordinate inside the thumb at the press,
// and each move's new place for the thumb, clamped to its track.
class ThumbDrag {
public:
    void Press(double at);
    void Release() { dragging_ = false; }
    bool Dragging() const { return dragging_; }
    int Moved(int place, double at, int first, int last) const;

private:
    bool dragging_ = false;
    int press_ = 0;
};

// The level meter: rows lit from the bottom over the dark bar.
class LevelMeter : public QWidget {
public:
    static constexpr int Rows = 63;
    explicit LevelMeter(QWidget* parent);
    int LitRows() const { return lit_; }
    void SetLitRows(int rows);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap dark_;
    QPixmap bright_;
    int lit_ = 0;
};

// Switches voice effect `index` (0 reverb, 1 echo, 2 chorus, 3 flanger) on or off, applies it to
// the voice that plays and stores the slots.
void SetVoiceEffectOn(int index, bool on);
// Level `level` (0 to 100) for effect `index`, applied to the voice that plays and stored.
void SetVoiceEffectLevel(int index, int level);

} // namespace canterel
