#pragma once

#include <QFont>
#include <QStringList>

namespace canterel {

// True when the face the machine gives for `font` is of the family the font asks for. A family
// the machine lacks is matched to whatever face is nearest, a dingbat face as well.
bool FontFamilyFound(const QFont& font);

// `font` in the first of `families` whose face the machine has; in the desktop's own family when
// it has none of them. Size, weight and slant stay.
QFont FontInFamily(QFont font, const QStringList& families);

} // namespace canterel
