#pragma once

#include "controls/PanelParts.h"
#include "settings/VoiceVolume.h"

#include <QPixmap>
#include <QWidget>
#include <array>

class QLabel;

namespace canterel {

// The voice page of the controls window: the microphone switch with its level meter, the level
// of the recording input (IN) and of its mixer line (OUT), the recorded voice's volume (VOL) and
// its offset against the song (SYNC), the four voice effect switches and the vocal remover.
// Other windows reach it through its members; it raises no events.
class equalizer : public QWidget {
    Q_OBJECT

public:
    // The thumbs' tops run from the upper end of a scale to its lower end.
    static constexpr int ThumbTop = VoiceVolumeTop;
    static constexpr int ThumbBottom = VoiceVolumeBottom;
    static constexpr int SyncCentre = 62;

    // The load: background, thumbs, the meter dark, the microphone off, the recording input
    // selected and the SYNC thumb in the middle.
    explicit equalizer(QWidget* parent = nullptr);

    // Mutes (true) or unmutes the mixer line bound to the recording input, the monitor of the
    // microphone; nothing without settings.
    void MuteMicro(bool vval);
    // Switches the microphone on or off: its LED, the player's lamp and Record button, the
    // monitor line and the capture that feeds the meter. Nothing while a recording runs.
    void SetMicro();
    // The meter from one captured buffer of 16-bit samples (`Largo` bytes): its first frame, or
    // its first two mono samples. A buffer shorter than that is ignored.
    void Monitor(const void* pWave, qint32 Largo);
    // The meter for an amplitude sum (0 to 65536).
    void changeVolume(qint32 value);
    // The signed 16-bit sample of a low and a high byte.
    static qint32 Amplitud(quint8 lo, quint8 hi);
    // The vocal remover's LED; no state changes.
    void SetRemover(bool vval);
    // The card of the "audio device" setting for the mixer and the recording inputs; its last
    // microphone input becomes the recording input.
    void ChangeCard();
    // Only the recording input of the "record device" setting on; the IN and OUT thumbs and the
    // monitor line follow it (muted while the microphone is off).
    void ChangeSource();
    // The SYNC thumb back to the middle; the offset in use stays.
    void resetSynchro();
    // The IN thumb from the recording input's level; kept when the input cannot be read.
    void setRecordLevel();
    // The voice volume of the VOL thumb: 0 at the bottom, 95 at the top.
    qint16 readVol() const;
    // The effect LEDs from the effect slots.
    void ReadEffects();

    // The thumb moved to `top`, as a drag moves it (clamped to its track; the thumb's action
    // runs when the place changed).
    void MoveThumb(QLabel* thumb, int top);

    LevelMeter* met() const { return met_; }
    QLabel* mic() const { return mic_; }
    QLabel* efo(int i) const { return efo_[size_t(i)]; }
    QLabel* remver() const { return remver_; }
    QLabel* in_tmb() const { return inThumb_; }
    QLabel* out_tmb() const { return outThumb_; }
    QLabel* vol_tmb() const { return volThumb_; }
    QLabel* time_tmb() const { return timeThumb_; }
    bool MicrophoneShownOn() const { return LedLit(mic_, micOff_); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ReadOutputLevel();
    void thumbAction(QLabel* thumb, int top);
    void moveSync(int top);
    void effectClicked(int i);
    void removerClicked();

    QPixmap background_;
    QPixmap micOn_;
    QPixmap micOff_;
    LevelMeter* met_;
    QLabel* mic_;
    std::array<QLabel*, 4> efo_{};
    QLabel* remver_;
    QLabel* inThumb_;
    QLabel* outThumb_;
    QLabel* volThumb_;
    QLabel* timeThumb_;
    ThumbDrag drag_;
    qint32 previousLeft_ = 0;
    qint32 previousRight_ = 0;
};

} // namespace canterel
