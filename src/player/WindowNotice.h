#pragma once

#include "engine/PlaybackNotice.h"

#include <QObject>

namespace canterel {

class Player;

// The windows' side of the playback notice: the player makes one as its child, which puts the
// windows in place for the playback core while the player exists. It tells the player itself
// and reaches the other windows through form<T>(), loading them as playback needs them.
class WindowNotice final : public QObject, public PlaybackNotice {
public:
    explicit WindowNotice(Player& player);
    ~WindowNotice() override;
    WindowNotice(const WindowNotice&) = delete;
    WindowNotice& operator=(const WindowNotice&) = delete;

    void Light(qint16 lamp, qint16 state) override;
    void SetButton(qint16 look, qint16 button) override;
    void PutLabels(const QString& title, const QString& artist) override;
    void ShowNotice(const QString& text) override;
    void EndSongNotices() override;
    void ShowRates(qint16 bitrate, qint32 rate) override;
    void ShowTempo(const QString& text) override;
    void ShowSongTime(double position, double length) override;
    void ClearSongDisplays() override;
    void StartTimer(PlayerTimer timer) override;
    void StopTimer(PlayerTimer timer) override;
    bool TimerActive(PlayerTimer timer) override;
    QObject* ClockOwner() override;

    bool Loaded(KaraokeView view) override;
    void Place(KaraokeView view) override;
    void Raise(KaraokeView view) override;
    void ShowLyricWindow() override;
    void HideLyricWindow() override;
    void DropLyricBorders() override;
    void RepaintLyrics() override;
    void ClearLyrics() override;
    void ClearNewLyrics() override;
    void ChangeLyrics() override;
    void IsPlaying(double& position) override;
    bool LoadCDG(const QString& file) override;
    void PlayCDG() override;
    void PauseCDG() override;
    void StopCDG() override;
    void BlinkRecordIndicator(KaraokeView view, bool blink) override;
    void ShowVoiceIndicator(KaraokeView view, bool show) override;

    int SelectedEntry() override;
    int EntryCount() override;
    QString EntryPath(int index) override;
    void ChangeSong(int index) override;
    void MarkPlaying(int index) override;
    void ShowSongLength(const QString& path, double seconds) override;

    bool EditorLoaded() override;
    void EnableEditor() override;
    void ReloadDetails() override;

private:
    Player& player_;
};

} // namespace canterel
