#pragma once

class QWidget;

namespace canterel::test {

// Checks that every caption (label, button, option) shown in `window` is whole: as wide and as
// tall as its text needs in the fonts the machine has. `language` names the failures.
void ExpectCaptionsWhole(QWidget& window, const char* language);

} // namespace canterel::test
