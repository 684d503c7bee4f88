#pragma once

#include <QFont>
#include <QStringList>

namespace canterel {

// The families of the faces the machine has. The call waits for the font configuration's load
// begun at the start (platform/text/FontConfigLoad.h), so that the toolkit does not read the
// configuration a second time beside it.
QStringList InstalledFamilies();

// While it lives, the toolkit's list of fonts is made on the font configuration's thread after its
// load, beside the start's other work; the first user of fonts finds it made. It is awaited before
// the toolkit's application, which it needs, goes: make it after the application.
class FontListAhead {
public:
    FontListAhead();
    ~FontListAhead();
    FontListAhead(const FontListAhead&) = delete;
    FontListAhead& operator=(const FontListAhead&) = delete;
};

// True when the face the machine gives for `font` is of the family the font asks for. A family
// the machine lacks is matched to whatever face is nearest, a dingbat face as well.
bool FontFamilyFound(const QFont& font);

// `font` in the first of `families` whose face the machine has; in the desktop's own family when
// it has none of them. Size, weight and slant stay.
QFont FontInFamily(QFont font, const QStringList& families);

} // namespace canterel
