#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>

class QLabel;

namespace canterel {

// The MIDI page of the controls window: sixteen channel strips (channels 0 to 15, labelled 01 to
// 16), each with a volume thumb, a balance tick, an on/off switch and an instrument button. It
// keeps per channel whether the channel is available, its volume and its balance, and reports
// the user's changes through chVolume and chBalance.
class MidiPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int Channels = 16;
    // The volume thumb's top at silence and at the maximum.
    static constexpr int VolumeBottom = 85;
    static constexpr int VolumeTop = 29;

    explicit MidiPanel(QWidget* parent = nullptr);

    // The MIDI player's mute: while set, volume moves and switching a channel on report nothing.
    // A volume move on a switched-off strip reports nothing either: it is heard when switched on.
    bool Mute() const;
    void SetMute(bool on);
    void InstrumentTooltip(int index, const QString& tip);
    // Every strip unavailable.
    void Reset();

    // An available strip shows its switch on and its thumb and label lit; an unavailable one
    // rests its thumb and tick and keeps its stored volume and balance.
    bool channelEnabled(int channel) const { return strips_[channel].enabled; }
    void SetChannelEnabled(int channel, bool value);
    bool GetEnabled(int index) const { return channelEnabled(index); }
    // An available strip's switch shown on or off (nothing is reported).
    void SetChannelSwitch(int channel, bool on);
    // Stored values; an available strip shows them (a balance only when it is one of the tick's
    // steps). Nothing is reported.
    qint16 channelVolume(int channel) const { return strips_[channel].volume; }
    void SetChannelVolume(int channel, qint16 volume);
    qint16 channelBalance(int channel) const { return strips_[channel].balance; }
    void SetChannelBalance(int channel, qint16 balance);

    // The switch's look: on, off, or that of an unavailable channel.
    enum class SwitchLook { On, Off, Out };
    SwitchLook switchLook(int channel) const { return strips_[channel].look; }

    QLabel* chLab(int n) const { return strips_[n].label; }
    QLabel* vol(int n) const { return strips_[n].volumeThumb; }
    QLabel* bl(int n) const { return strips_[n].balanceTick; }
    QLabel* onoff(int n) const { return strips_[n].onoff; }
    QLabel* ins(int n) const { return strips_[n].instrument; }

    // The volume a thumb top stands for, and the top that shows a volume.
    static qint16 VolumeAtTop(int top);
    static int TopOfVolume(int volume);
    // The balance of the tick's step 0 ... 12; -1 for a value that is no step.
    static qint16 BalanceOfStep(int step);
    static int StepOfBalance(int balance);

signals:
    // The channel's volume is to become `volume` (0 when it was switched off).
    void chVolume(qint16 channel, qint16 volume);
    // The channel's balance is to become `balance`, one of the tick's steps.
    void chBalance(qint16 channel, qint16 balance);
    // After every move of the user on a strip (also one that reports nothing while muted): what
    // the strip now shows.
    void StripChanged(qint16 channel, bool on, qint16 volume, qint16 balance);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Strip {
        bool enabled = false;
        qint16 volume = 0;
        qint16 balance = 0;
        SwitchLook look = SwitchLook::Out;
        QLabel* label = nullptr;
        QLabel* volumeThumb = nullptr;
        QLabel* balanceTick = nullptr;
        QLabel* onoff = nullptr;
        QLabel* instrument = nullptr;
    };

    QLabel* part(int left, int top, const QPixmap& picture);
    void showSwitch(int channel, SwitchLook look);
    void switchClicked(int channel);
    void instrumentClicked(int channel);
    void thumbMoved(int channel, int y);
    void tickMoved(int channel, int x);
    void tellStrip(int channel);

    QPixmap background_;
    QPixmap pon_, off_, out_, ion_, ioff_, enb_, dis_, tick_;
    std::array<Strip, Channels> strips_;
    bool dragging_ = false;
    int pressX_ = 0;
    int pressY_ = 0;
};

} // namespace canterel
