#include "core/FullScreen.h"

namespace canterel {

bool FullScreen = false;
bool FullScreenIsCdg = false;

} // namespace canterel
