#pragma once

namespace canterel {

// True from the start of the orderly end (Player::CloseApp) on.
extern bool AppClosing;

} // namespace canterel
