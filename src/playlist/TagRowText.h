#pragma once

#include <QString>

namespace canterel {

class MP3Class;

// A playlist row's text from a file's tags: "artist - title" when both are there, the title
// alone without an artist, and the empty text without a title (the caller then shows the
// file's name).
QString TagRowText(const MP3Class& tag);

} // namespace canterel
