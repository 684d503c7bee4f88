// The program's orderly end, driven by the player window.
#include "player/PlayerShutdown.h"

#include "core/Dialogs.h"
#include "core/EndAsked.h"
#include "core/ErrorReport.h"
#include "core/Registry.h"
#include "display/Lyric.h"
#include "editor/Editor.h"
#include "engine/MicrophoneCapture.h"
#include "engine/MidiPlayer.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "engine/Transport.h"
#include "lyrics/LyricsModel.h"
#include "platform/registry/RegistryStore.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "player/SessionEnd.h"
#include "settings/ThemeClass.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace canterel {

bool AppClosing = false;

namespace {

// Every loaded window but the player, newest first; each saves its own state as it goes.
void unloadOtherWindows(const QWidget* player) {
    std::vector<QPointer<QWidget>> others;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != player && IsFormLoaded(window)) others.emplace_back(window);
    for (auto window = others.rbegin(); window != others.rend(); ++window)
        delete window->data();
}

// The settings left unwritten (a full disk, a read-only store) keep their old file; the user
// learns why before the program ends.
void TellUnsavedSettings(QWidget* parent, const QString& error) {
    if (error.isEmpty()) return;
    CurrentDialogs().messageBox(parent, AppName, QStringLiteral("The settings were not saved.\n") + error,
                                MessageIcon::Exclamation, MessageButtons::Ok);
}

} // namespace

std::vector<ShutdownStep> ShutdownSteps(Player& player) {
    QPointer<Player> window(&player);
    // The places and settings of the end go to the settings file in one write, not one for each
    // window: a file grown large would otherwise hold the end for a second a write.
    auto settings = std::make_shared<std::unique_ptr<platform::RegistryBatch>>();
    return {
        {10, [] { AppClosing = true; }},
        {20, [] { StopSong(); }},
        // The microphone meter's capture ends with the program, the sound card's input freed.
        {30, [] { StopWaveIn(); }},
        {40, [window, settings] {
             *settings = std::make_unique<platform::RegistryBatch>();
             SetRegValue(ProgramKey, PlayerPositionValue, PlayerPositionText(*window));
         }},
        {50, [window] { window->mmTimer()->stop(); }},
        {60, [] { Theme->SetKaraokeWindow(isLoaded<Lyric>()); }},
        {70, [] {
             if (MidiMode) UseMidiPlayer().CloseDevice();
         }},
        {80, [] { ClearSongLyrics(); }},
        {90, [window] {
             unloadOtherWindows(window);
             CloseMidiPlayer();
         }},
        {100, [window, settings] {
             QString error = Theme ? Theme->SaveNow() : QString();
             if (*settings) {
                 const QString written = (*settings)->Commit();
                 if (error.isEmpty()) error = written;
                 settings->reset();
             }
             TellUnsavedSettings(window, error);
             Theme.reset();
         }},
        {110, [] { StopPositionClock(); }},
        {120, [] { FreeMainStream(); }},
        // Unloaded once the caller (a button or menu of this window) has returned; the process
        // ends with its last window.
        {130, [window] {
             window->hide();
             window->deleteLater();
         }},
    };
}

void RunShutdown(const std::vector<ShutdownStep>& steps) {
    ErrorReport report(QStringLiteral("Player->CloseApp"));
    for (const ShutdownStep& step : steps)
        report.step(step.line, step.run);
}

void Player::CloseApp() {
    // The editor's unsaved work goes only when the user agrees; an end signal asks nothing.
    if (!EndAsked() && !EditorLetsWorkGo()) return;
    RunShutdown(ShutdownSteps(*this));
}

void Player::EndAsHostAsks() {
    if (AppClosing) return;
    if (!EventsMidway::Running()) {
        CloseApp();
        return;
    }
    if (!EndAsked() && !EditorLetsWorkGo()) return;
    AskEndOnceReturned([] {
        if (isLoaded<Player>() && !AppClosing) form<Player>().CloseApp();
    });
}

void Player::CloseAppOnceReturned() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (AppClosing) return;
            // A tray's menu can still be chosen under an application-modal box; the code under
            // the box goes on with what it holds, so the box is answered first.
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->raise();
                box->activateWindow();
                return;
            }
            EndAsHostAsks();
        },
        Qt::QueuedConnection);
}

} // namespace canterel
