#pragma once

#include "ui/PointerDrag.h"
#include "cdg/CdgPacketFile.h"
#include "display/CdgReplay.h"
#include "display/KaraokeFrame.h"
#include "cdg/CdgScreen.h"
#include "cdg/CdgScreenPicture.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QTimer;

namespace canterel {

// True from the CD+G window's load until the end of the next load of a CD+G file; the player's
// full-screen button leaves the CD+G window alone meanwhile.
extern bool CdgWindowOpen;
// CdgWindowOpen as at start.
void ResetCdgWindowOpen();

// The CD+G window: plays the graphics file that lies beside a song in time with its audio, on
// the skin's frame or over a whole monitor.
class CDG : public QWidget, private CdgReplayHost {
    Q_OBJECT
public:
    explicit CDG(QWidget* parent = nullptr);
    ~CDG() override;

    // Reads the graphics file whole and shows the window in place of the karaoke window, ready
    // to replay from the start. False only for an empty name; a file that cannot be read is
    // reported and still answers true.
    bool LoadCDG(const QString& file);
    // Starts or resumes the replay from CurrentPacket, with the song's streams; returns at once,
    // the replay runs on the window's timer.
    void PlayCDG();
    // The replay holds at the next packet; the next PlayCDG goes on from there.
    void PauseCDG();
    // Leaves CD+G mode: packets dropped, screen cleared, window hidden.
    void StopCDG();
    // Clears the screen, drops the time index and unloads the window.
    void CloseCDG();
    QString getState(const QString& newState = QString()) const;
    bool PlayFinished() const { return replay_.PlayFinished(); }
    void SetPlayFinished(bool value) { replay_.SetPlayFinished(value); }

    // Seeks graphics, song and voice to `progress` (the position slider, 0 to 1) of the song,
    // and goes on playing unless the replay is paused.
    void MoveCDG(double progress);

    // Whether tile blocks of channel `cn` (0 to 15) are shown, and switching them.
    bool GetChannel(int cn) const { return screen_.ShowChannel(cn); }
    void SwitchChannel(int cn, bool vval) { screen_.SetShowChannel(cn, vval); }

    const QString& ReplayState() const { return replay_.ReplayState(); }
    std::int32_t CurrentPacket() const { return replay_.CurrentPacket(); }
    const CdgPacketFile& Packets() const { return file_; }
    CdgReplay& Replay() { return replay_; }
    // The black cover over the screen until the song's first border preset arrives.
    QWidget* bPic() const { return cover_; }
    QWidget* pRec() const { return frame_.RecordIndicator(); }
    QWidget* pVocal() const { return frame_.VoiceIndicator(); }
    // Blinks the recording indicator while it runs (every 800 ms).
    QTimer* RecTimer() const { return recTimer_; }
    float ScreenScaleX() const { return picture_.ScreenScaleX(); }
    float ScreenScaleY() const { return picture_.ScreenScaleY(); }
    // Where the CD+G screen lies in the window, and the picture it shows there now.
    QRect ScreenRect() const;
    QImage ScreenImage() const;
    // The skin frame's piece BRD(index), 0 to 5, and the size grip, in client pixels; empty
    // while hidden (full screen).
    QRect BRD(int index) const { return frame_.Piece(index); }
    QRect Sizer() const { return frame_.Sizer(); }

    // The replay's clock; a monotonic one unless a driver sets its own (tests, the tool).
    void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // CdgReplayHost
    std::int64_t NowMs() override;
    std::optional<double> AudioPosition() override;
    void StartAudio() override;
    void HideCover() override;
    void ScreenChanged() override;
    void ArmTimer(std::int64_t delayMs) override;
    void LogInformation(const QString& text) override;

    void RestoreWindowPosition();
    void prepareBackingStore();
    void SetMenuCaptions();
    void LayoutFrame();
    void layoutWindowed();
    void layoutFullScreen();
    void placeCover();
    void rememberBounds();
    void queryUnload();
    void setBusy(bool busy);
    void screenMouseDown(QMouseEvent* event);
    void RecTimer_Timer();

    CdgPacketFile file_;
    CdgScreenPicture picture_;
    CdgScreen screen_{picture_};
    CdgReplay replay_{file_, screen_, *this};
    QWidget* cover_;
    KaraokeFrame frame_;
    QTimer* recTimer_;
    QTimer* tickTimer_;
    std::function<std::int64_t()> clock_;
    PointerDrag drag_{*this};
    bool screenReady_ = false;
};

} // namespace canterel
