#pragma once

#include <QWidget>
#include <functional>
#include <vector>

namespace canterel {

class Player;

// True from the start of the orderly end (Player::CloseApp) on.
extern bool AppClosing;

// One numbered step of the orderly end.
struct ShutdownStep {
    int line;
    std::function<void()> run;
};

// The orderly end of the program, in its order: the song stops, the player's position is saved,
// the other windows unload, the settings are written, and the player goes last.
std::vector<ShutdownStep> ShutdownSteps(Player& player);

// Runs the steps; a step that fails is reported and the next one runs, so the settings are
// written and the program ends whatever went wrong before.
void RunShutdown(const std::vector<ShutdownStep>& steps);

} // namespace canterel
