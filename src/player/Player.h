#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QLabel;
class QTimer;

namespace canterel {

// The player window, the program's main window; one instance, reached through form<Player>().
class Player : public QWidget {
    Q_OBJECT
public:
    explicit Player(QWidget* parent = nullptr);

    // The load handler, run once by Main: audio, the single-instance check, the skin and the
    // saved position. False when this instance is to end (another one runs, or no audio).
    bool Load();
    // Shows the window and opens the file named on the command line; run once by Main.
    void FormShow();
    // The orderly end: stops the song, saves the position and every setting, unloads every
    // other window and then this one.
    void CloseApp();

    // One lamp of the state display: 0 play, 1 pause, 2 stop, 4 record, 5 voice; state 1 lit,
    // 0 dark.
    void Light(qint16 index, qint16 state);
    qint16 LampState(qint16 index) const;

    // The song display's two lines; two empty texts clear it.
    void PutLabels(const QString& title, const QString& artist);
    QString TitleText() const { return title_; }
    QString ArtistText() const { return artist_; }

    // The open song's bit rate and sample rate as the media engine writes them.
    QLabel* BitLabel() const { return bitLabel_; }
    QLabel* HZLabel() const { return hzLabel_; }

    // The volume slider, 0 to 1.
    double VolumeValue() const { return volume_; }
    void SetVolumeValue(double value) { volume_ = value; }

    // The 500 ms timer of the progress, the time display and the end of the song.
    QTimer* mmTimer() const { return mmTimer_; }

    // The progress slider and the time display ("0" shows 00:00).
    int ProgressValue() const { return progress_; }
    void SetProgress(int value) { progress_ = value; }
    QString Number() const { return number_; }
    void SetNumber(const QString& number) { number_ = number; }

signals:
    void LightChanged(qint16 index, qint16 state);

private:
    // The file named on the command line, kept from the load to the show.
    QString CommandLineFile;

    static constexpr int LampCount = 6;
    std::array<qint16, LampCount> lamps_{};
    QString title_;
    QString artist_;
    QLabel* bitLabel_;
    QLabel* hzLabel_;
    QTimer* mmTimer_;
    double volume_ = 1.0;
    int progress_ = 0;
    QString number_ = QStringLiteral("0");
};

} // namespace canterel
