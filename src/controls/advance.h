#pragma once

#include "controls/PanelParts.h"

#include <QPixmap>
#include <QWidget>
#include <array>

class QLabel;

namespace canterel {

// The tone and effects page of the controls window: bass and treble (the song's equaliser, or
// the sound card's tone for MIDI songs), the balance it reports to the window, and the level
// and switch of each of the four voice effects (shared with the voice page).
class advance : public QWidget {
    Q_OBJECT

public:
    // The tone thumbs' tops run from 30 (the upper end) to 88.
    static constexpr int ToneTop = 30;
    static constexpr int ToneBottom = 88;
    static constexpr int ToneMiddle = 62;
    // The balance thumb's left runs from 235 to 299; 267 is the centre.
    static constexpr int BalanceLeft = 235;
    static constexpr int BalanceRight = 299;
    static constexpr int BalanceCentre = 267;
    // An effect thumb's left is 83 plus its level.
    static constexpr int EffectLeft = 83;
    static constexpr int EffectRight = 183;

    // The load: pictures, the sound card's tone ranges and the tone thumbs from the settings.
    explicit advance(QWidget* parent = nullptr);

    // Bass and treble thumbs to the middle and the sound card's tone to the middle of its
    // ranges; neither the song's equaliser nor the settings change.
    void ResetAll();
    // The balance thumb to the centre, its bar black and its label "0"; nothing is raised.
    void ResetBalance();
    // The effect LEDs and thumbs from the effect slots.
    void SetEffects();

    // The thumbs moved to a place, as a drag moves them (clamped; the action runs when the
    // place changed). Tone thumbs take a top, the others a left.
    void MoveTone(QLabel* thumb, int top);
    void MoveBalance(int left);
    void MoveEffect(int i, int left);

    QLabel* bass_tmb() const { return bassThumb_; }
    QLabel* treble_tmb() const { return trebleThumb_; }
    QLabel* balance_tmb() const { return balanceThumb_; }
    QWidget* bbg() const { return bar_; }
    QLabel* v_lab() const { return deviation_; }
    // i from 1 to 4: reverb, echo, chorus, flanger.
    QLabel* efo(int i) const { return efo_[size_t(i - 1)]; }
    QLabel* ef(int i) const { return ef_[size_t(i - 1)]; }
    QWidget* TIPP() const { return tip_; }
    QLabel* par() const { return par_; }

signals:
    // The balance moved: 0 full left, 10000 the centre, 20000 full right.
    void BalanceChanged(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool toneMovable(const QLabel* thumb) const;
    void toneAction(QLabel* thumb, int top);
    void effectClicked(int i);
    void effectPressed(int i, Qt::MouseButton button, double x);
    void showTip(int i);

    QPixmap background_;
    QPixmap lit_;
    QPixmap unlit_;
    QLabel* bassThumb_;
    QLabel* trebleThumb_;
    QLabel* balanceThumb_;
    QWidget* bar_;
    QLabel* deviation_;
    std::array<QLabel*, 4> efo_{};
    std::array<QLabel*, 4> ef_{};
    QWidget* tip_;
    QLabel* par_;
    qint32 bassRange_ = 0;
    qint32 trebleRange_ = 0;
    qint32 bassMiddle_ = 0;
    qint32 trebleMiddle_ = 0;
    ThumbDrag drag_;
};

} // namespace canterel
