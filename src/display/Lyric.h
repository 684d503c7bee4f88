#pragma once

#include "ui/PointerDrag.h"
#include "display/KaraokeFrame.h"
#include "display/LineAdvances.h"
#include "display/LineCover.h"
#include "display/LyricLineSpans.h"
#include "display/LyricLines.h"
#include "display/PictureAhead.h"
#include "display/Transition.h"
#include "lyrics/LyricNotice.h"
#include "platform/gfx/Presenter.h"
#include "platform/gfx/Surface.h"
#include "platform/memory/PagesAhead.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QKeyEvent;
class QPainter;
class QTimer;

namespace canterel {
class TransitionRunner;
}

namespace canterel {

// The karaoke text font: the window measures and draws lyrics and titles with it; fitting the
// text to the window changes its size.
extern QFont KaraokeFont;
// KaraokeFont as at start, before the window first reads the setting.
void ResetKaraokeFont();

// The karaoke window: shows the lyrics of `Syllables` over the song's background pictures. Every
// frame is composed in off-screen surfaces and presented through the window's presenter; the
// window's paint event only shows what was presented.
class Lyric : public QWidget, public KaraokeNotice {
    Q_OBJECT
public:
    using Surface = platform::gfx::Surface;
    using BlitRect = platform::gfx::BlitRect;

    explicit Lyric(QWidget* parent = nullptr);
    ~Lyric() override;

    // --- The clock (LyricClock.cpp) ---
    // One tick of the position clock: replaces `position` by the lyric time (minus the lyrics
    // offset, 0.15 s ahead for KOK lyrics, never below 0), shows the next timed picture when its
    // time has come and makes at most one more syllable current.
    void IsPlaying(double& position);
    // After a seek, a stop or an edit: shows the picture and the lines of the playback position.
    void GetLastPos();
    // The editor has just timed syllable `index` at the playback position: it becomes current.
    void ShowTimedSyllable(int index);
    // The song's new lyrics and display settings are in place.
    void ChangeLyrics() override;
    // How many times the window has been told of new lyrics.
    int LyricsChanges() const { return lyricsChanges_; }
    // The song was closed, stopped or replaced.
    void ClearLyrics();
    // New lyrics are about to be read; the pictures stay.
    void ClearNewLyrics();
    // The playback position the last tick passed in, and how many ticks came.
    double ReceivedPosition() const { return receivedPosition_; }
    int Updates() const { return updates_; }
    bool LastTimerActive() const;

    // The recording indicator (blinking while RecTimer runs) and the voice indicator.
    QWidget* pRec() const { return frame_.RecordIndicator(); }
    QWidget* pVocal() const { return frame_.VoiceIndicator(); }
    QTimer* RecTimer() const { return recTimer_; }

    // --- Frames (LyricFrames.cpp) ---
    // Composes background and lyric strip, presents them and keeps a copy for repainting.
    void Rest();
    // Presents the bare background.
    void Restore();
    // Presents the last frame again (the snapshot, else the background).
    void Form_Paint();

    // --- Lines (LyricLayout.cpp, LyricProgress.cpp, OutlinedText.cpp) ---
    void UpdateColors();
    // Redraws the strip from the lines on screen (after a setting changed) and presents it.
    void Repaint(bool present = false);
    // Draws the lines for the syllable that became current, with the sung part highlighted and
    // the ball, and presents the strip. Index 0 shows the title; resync keeps the three-line
    // rows where they are.
    void PaintProgress(int syllableIndex, bool resync);
    // Stamps the outline of a line with the grid's corner at (x, y) of the text surface; the
    // line itself goes at (x + 4, y + 4).
    void DrawOutlinedText(const QString& text, int x, int y);
    // Measures in the karaoke font at its present size.
    static int TextWidth(const QString& text);
    static int TextHeight();
    // The height of one row of the strip.
    static int LineHeight();

    // --- Fitting (LyricFitting.cpp) ---
    void FitLyrics() override;
    // The characters the fittings of this window have measured, all sizes counted.
    qint64 FittedCharacters() const { return fittedCharacters_; }
    // Moves the lines on by one without waiting for a syllable (not presented); 1 does nothing.
    void FadeLyrics(int skip);

    // --- Background and pictures (LyricBackground.cpp) ---
    void SetPicture();
    void SetBackground(bool skipRepaint, bool updateBorders);
    void ChangePic(int index);

    // --- Transitions (LyricTransition.cpp) ---
    // Changes the background to timed picture `index`, loaded by ChangePic, through the
    // picture's effect, one frame per timer firing while the clock goes on painting the lyrics.
    // Without an effect, a time, or a playing song the picture is shown at once.
    void PlayTransition(int index);
    bool TransitionActive() const { return TransitionRunning; }

    // --- Title (LyricTitle.cpp) ---
    void PaintTitle();

    // --- Life (Lyric.cpp) ---
    // Runs the resize handler again.
    void ResizeMe();
    // --- Borders (LyricBorders.cpp) ---
    // False lays the skin pieces out along the window's edges and shows them; true hides them
    // and gives the window the plain rectangle as its shape.
    void LyricBorders(bool hidden);
    bool BordersHidden() const { return frame_.Hidden(); }
    // The skin pieces in client pixels: 0 top bar, 1 its logo, 2 top-left corner, 3 bottom bar,
    // 4 top-right corner, 5 bottom-left corner; and the size grip.
    QRect BRD(int index) const { return frame_.Piece(index); }
    QRect Sizer() const { return frame_.Sizer(); }

    // --- Keys and mouse (LyricInput.cpp) ---
    // The key table by Windows virtual-key code and shift state (1 Shift, 2 Ctrl, 4 Alt): every
    // row the key matches acts.
    void Form_KeyDown(int keyCode, int shift);
    // The larger and smaller font of the keypad keys and the popup menu: the preferred size by
    // `step` points (smaller only from 12 up), then the lines repainted.
    void StepFontSize(int step);

    // What the window shows now, at its client size.
    const QImage& PresentedImage() const { return presenter_.screen().image(); }
    // The picture the background was built from, as the song or the preferences name it.
    const QString& ShownPicturePath() const { return PicturePath; }
    // Index into PictureTimeline of the timed picture on show, 0 for the base picture.
    int ShownPicture() const { return CurrentPicture; }
    const LyricLines& Lines() const { return lines_; }
    // How many syllables the painting has looked at to find lines and sung parts, how often it
    // drew the rows of the strip, and how many lines it laid out to find where sung parts end.
    qint64 SyllablesVisited() const { return spans_.visited(); }
    // How many syllables the ticks have looked at to find the next one due.
    qint64 SyllablesScanned() const { return syllablesScanned_; }
    int StripsDrawn() const { return stripsDrawn_; }
    int LinesLaidOut() const { return advances_.layouts(); }
    const KaraokeColorTable& Colors() const { return colors_; }
    bool IsDrawing() const { return Drawing; }
    bool HasSnapshot() const { return hasSnapshot_; }
    bool HasNextPicture() const { return !NextPictureSurface.isNull(); }
    QSize NextPictureSize() const {
        return {NextPictureSurface.width(), NextPictureSurface.height()};
    }
    const Surface& Background() const { return BackgroundSurface; }

    // Records the window's place (its unload does; so does a session's save request).
    void savePosition() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class DrawingScope;

    // Where the lyric strip lies: on screen (client coordinates) and in the drawing area.
    struct Strip {
        BlitRect screen;
        int y0 = 0;
        int height = 0;
    };
    Strip placeStrip(int rows);
    int centredX(const QString& line, bool nearest);
    void newTextSurface(const Strip& strip, bool keyed);
    // Readies `surface` for composing a strip in it, trading places with `spare` where that
    // spares a copy or fresh memory; a strip of a new size has its surfaces made ahead.
    void stripSurface(Surface& surface, Surface& spare, const Strip& strip);
    // The strip the lyrics will be sung in, at the window's size and font, has its surfaces made
    // ahead when its size is new.
    void expectStrip();
    void stripSurfacesAheadFor(QSize size);
    void makeStripSurfacesAhead();
    void backgroundUnder(const Strip& strip);
    void showBareStrip(const Strip& strip);
    void drawRowText(const QString& text, int x, int y, qint32 colour);
    // The current row with the sung part of the line state.
    void drawCurrentRow(const QString& text, int x, int y);
    void drawBall(Surface& surface, int cx, int cy, int r);
    void prepareNextPicture();
    // The timed picture stretched over a w x h area when it was made so ahead, else as loaded.
    const Surface& nextPictureOver(int w, int h) const;
    const LineCover& coverOf(LineCover::Key key);
    // One row of the strip as the progress painting lays it down before the sung part and the
    // ball: its text, where its outline's grid starts and its colour.
    struct StripRow {
        QString text;
        int x = 0, y = 0;
        qint32 colour = 0;
        bool operator==(const StripRow&) const = default;
    };
    // The rows, outlined, on the text surface just made for them.
    void drawStripRows(const std::vector<StripRow>& rows);
    void keepDrawnStrip();
    // The sung part over the current row `line` drawn at (x, y) as the rows are; from `tail` on
    // (its last syllables) it is drawn as text.
    void drawSungText(const QString& line, const QString& sung, qsizetype tail, int x, int y);
    // How far the first `position` characters of the sung part reach along `line`.
    qreal sungAdvance(const QString& line, const QString& sung, qsizetype position);
    // TextWidth of the sung part, read off the line it starts.
    int sungWidth(const QString& line, const QString& sung);
    // The snapshot (the last frame) starts again from the background, and parts of the frame
    // are laid over it. It is kept as what it is made of and composed only where it is shown,
    // so a frame costs no copy of the whole background.
    void snapshotFromBackground();
    void layIntoSnapshot(const BlitRect& dest, const Surface& source, const BlitRect& from = {});
    void clearSnapshot();
    // Shows the snapshot over the drawing area.
    void presentSnapshot();
    // Shows a strip just composed at `at` (client coordinates), the snapshot holding it already.
    void presentStrip(const BlitRect& at, const Surface& strip);
    void paintThreeLines(int index, bool resync, const QString& cur, const QString& next,
                         const QString& sung, qsizetype tail, QString& after);
    void paintTwoLines(int index, const QString& cur, const QString& next, const QString& sung,
                       qsizetype tail, int& ballX);
    void paintBallBand(int ballX);
    void enableLastTimer();

    void Form_MouseDown(QMouseEvent* event);
    void showPreferences();
    void SetMenuCaptions();
    void switchFitText();
    void closeByKey();

    void DirectInit();
    void prepareBackingStore();
    void Form_Resize();
    void SwitchClock(const QString& mode);
    void advanceSyllable(int current, double position);
    void clearLines();

    // The drawing area: the client area between the skin bars (all of it in full screen).
    int drawWidth() const;
    int drawHeight() const;
    // Where a frame of the drawing area is presented, in client coordinates.
    BlitRect presentRect() const;
    bool songOpen() const;
    // The drawing area, with the position clock's timer restarted; without keepBackground the
    // next picture is first stretched over it.
    BlitRect StopClockAndBlit(bool keepBackground);
    // Ends a running transition where it stands and releases its pictures.
    void CancelTransition();
    // The transition to the next picture over drawRect, or the picture shown at once when there
    // is none to play.
    std::optional<Transition> makeTransition(const BlitRect& drawRect, const QString& effect,
                                             const QString& detail, int speed);

    platform::gfx::Presenter presenter_;
    Surface PictureSurface;
    Surface BackgroundSurface;
    Surface TextSurface;
    Surface BackBuffer;
    Surface spareText_, spareBack_; // the two above as the last frame but one left them
    Surface NextPictureSurface;
    Surface NextPictureOverArea; // the same stretched over the drawing area, when made ahead
    qint64 nextOverAreaOf_ = 0;  // the picture it was made from
    BlitRect TextRect;    // the lyric strip in drawing-area coordinates
    BlitRect PresentRect; // where the strip was last presented, in client coordinates
    std::optional<BlitRect> stripShown_; // where the last strip painting showed its strip
    QRect PaintWindowRect;

    bool DisplayReady = false;
    bool Drawing = false;
    bool TransitionRunning = false;
    bool Fading = false;
    int CurrentPicture = 0;
    int TitleShown = 0;
    QString PicturePath;
    bool PendingRebuild = false;

    void rememberBounds();

    // What the picture and the background were last built from.
    struct PictureSource {
        QString song;
        QDateTime modified;
        qint64 size = -1;
        QString preference;
        qint64 preferenceKey = 0;
        QSize most;
        bool operator==(const PictureSource&) const = default;
    };
    struct BackgroundSource {
        int width = 0, height = 0;
        qint32 back = 0;
        int layout = 0;
        qint64 picture = 0, next = 0, built = 0;
        bool operator==(const BackgroundSource&) const = default;
    };
    std::optional<PictureSource> pictureSource_;
    std::optional<BackgroundSource> backgroundSource_;
    // What the last fitting was asked and its answer: the size it ended at, none when the text
    // already lay in the width band and nothing changed.
    struct FitQuestion {
        QString text;
        QFont font;
        QSize area;
        bool threeLines = false;
        bool operator==(const FitQuestion&) const = default;
    };
    struct FitAnswer {
        FitQuestion question;
        std::optional<int> size;
    };
    std::optional<FitAnswer> lastFit_;
    qint64 fittedCharacters_ = 0;
    std::optional<int> fittedSize(const FitQuestion& question);
    int fittedWidth(const QString& text);
    // A part of the last frame: where it lies in the drawing area and where it comes from, as
    // the blit takes them.
    struct SnapshotPart {
        BlitRect dest, from;
        Surface source;
        Surface::Blit mode;
    };
    bool hasSnapshot_ = false;
    std::vector<SnapshotPart> snapshotParts_; // laid over the background in this order
    std::vector<LineCover> covers_; // the lines last drawn, the last used at the back
    Surface coverScratch_;          // where a line is rendered to find its cover
    QSize stripSize_;               // the strip's size the surfaces above are made ahead for
    // Hands out the pages of the surfaces made ahead; waited for before any of them is written.
    platform::memory::PagesAhead stripPages_;
    PictureAhead pictureAhead_;
    TransitionScratch aheadScratch_; // made with the next picture while the window had none

    LyricLines lines_;
    LyricLineSpans spans_;
    LineAdvances advances_;
    // What the rows of the strip were last drawn from, and the strip they made.
    struct StripRows {
        std::vector<StripRow> rows;
        QFont font;
        OutlineRange outline;
        qint32 outlineColour = 0;
        QSize size;
        bool operator==(const StripRows&) const = default;
    };
    std::optional<StripRows> drawnRows_;
    Surface drawnStrip_;
    int stripsDrawn_ = 0;
    // The widths of the rows last centred.
    struct RowWidth {
        QString text;
        QFont font;
        int width = 0;
    };
    std::array<RowWidth, 6> rowWidths_{};
    size_t nextRowWidth_ = 0;
    KaraokeColorTable colors_;
    QTimer* LastTimer;
    KaraokeFrame frame_;
    QTimer* recTimer_;
    TransitionRunner* transitions_;
    PointerDrag drag_{*this};
    // What the last search for the next syllable due learnt when it found none: no syllable
    // after `current` is due at any lyric time up to `until` while the lyrics keep their
    // revision.
    struct NothingDue {
        int current = 0;
        quint64 lyrics = 0;
        double until = 0;
    };
    std::optional<NothingDue> nothingDue_;
    qint64 syllablesScanned_ = 0;
    double receivedPosition_ = 0;
    int updates_ = 0;
    int lyricsChanges_ = 0;
};

// Holds the window's Drawing flag for one drawing operation and always clears it at the end,
// so the flag can never stay set after an error.
class DrawingScope {
public:
    explicit DrawingScope(Lyric& window) : window_(window) { window_.Drawing = true; }
    ~DrawingScope() { window_.Drawing = false; }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

private:
    Lyric& window_;
};

} // namespace canterel
