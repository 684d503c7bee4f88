#pragma once

#include <QString>
#include <QWidget>

namespace canterel {

// The colours the karaoke window paints with: the song's own, or the preference where the song
// sets none.
struct KaraokeColors {
    qint32 Fore = -1;
    qint32 Highlight = -1;
    qint32 Outline[4] = {-1, -1, -1, -1};
    qint32 Back = -1;

    bool operator==(const KaraokeColors&) const = default;
};

// True while the karaoke window is loaded and meant to be shown; the lyrics readers tell the
// window of new lyrics only then.
extern bool LyricWindowShown;

// The karaoke window: shows the lyrics of `Syllables` over the song's background pictures.
class Lyric : public QWidget {
    Q_OBJECT
public:
    explicit Lyric(QWidget* parent = nullptr);
    ~Lyric() override;

    // Makes the current Syllables, Graphs and Pictures take effect: the song's colours, its
    // background picture, a picture timed at 0 s shown at once, the lines started afresh from the
    // first syllable.
    void ChangeLyrics();

    // Blanks the lines and starts from the first syllable again with the base picture.
    void ClearLyrics();
    // Blanks the lines and starts from the first syllable again before new lyrics are read;
    // the pictures stay.
    void ClearNewLyrics();
    // False gives the window its skin borders and size grip, true a plain rectangle.
    void LyricBorders(bool hidden);
    bool BordersHidden() const { return bordersHidden_; }

    // One tick of the position clock: replaces `position` by the position the lyrics are shown
    // at (minus the lyrics offset, 0.15 s ahead for KOK lyrics, never below 0) and moves the
    // current syllable on to it, one syllable a tick.
    void IsPlaying(double& position);
    // Finds the syllable being sung again after a seek moved the song.
    void GetLastPos();
    // The playback position the last tick passed in, and how many ticks came.
    double ReceivedPosition() const { return receivedPosition_; }
    int Updates() const { return updates_; }

    // Sizes the karaoke font so that WidestLine fits across the window with a small margin; the
    // size of the settings when there is no widest line.
    void FitLyrics();

    // The base background picture as the song or the preferences name it.
    const QString& PicturePath() const { return picturePath_; }
    // Index into Pictures of the timed picture on show, 0 for none.
    int ShownPicture() const { return shownPicture_; }
    int FontSize() const { return fontSize_; }
    const KaraokeColors& Colors() const { return colors_; }

private:
    void advanceFrom(int current, double position);
    void UpdateColors();

    QString picturePath_;
    int shownPicture_ = 0;
    int fontSize_;
    bool bordersHidden_ = false;
    double receivedPosition_ = 0;
    int updates_ = 0;
    KaraokeColors colors_;
};

} // namespace canterel
