#include "lyrics/LrcTimeTag.h"

#include "platform/text/LeadingNumber.h"

#include <cmath>

namespace canterel {
namespace {

// "#" stands for a digit; every other character must stand as it is.
bool HasShape(QStringView tag, QStringView shape) {
    if (tag.size() != shape.size()) return false;
    for (qsizetype i = 0; i < tag.size(); ++i) {
        const bool digit = tag[i] >= u'0' && tag[i] <= u'9';
        if (shape[i] == u'#' ? !digit : tag[i] != shape[i]) return false;
    }
    return true;
}

double Number(QStringView digits) {
    return platform::LeadingNumber(digits);
}

} // namespace

bool IsTimeTag(QStringView tag) {
    for (QStringView shape :
         {u"#:##", u"##:##", u"#:##.##", u"##:##.##", u"#:##.###", u"##:##.###"})
        if (HasShape(tag, shape)) return true;
    return false;
}

double ParseTimeTag(QStringView tag) {
    // Where the minutes end; the seconds follow the ":" and the fraction the ".".
    qsizetype minutes = 0;
    switch (tag.size()) {
    case 4:
    case 7:
        minutes = 1;
        break;
    case 5:
        minutes = 2;
        break;
    case 8: // "mm:ss.xx", or "m:ss.xxx"
        minutes = tag[1] == u':' ? 1 : 2;
        break;
    case 9:
        minutes = 2;
        break;
    default:
        return 0;
    }
    double seconds = Number(tag.first(minutes)) * 60 + Number(tag.sliced(minutes + 1, 2));
    const qsizetype fraction = minutes + 4;
    if (fraction < tag.size()) {
        const QStringView digits = tag.sliced(fraction);
        seconds += Number(digits) / std::pow(10.0, static_cast<double>(digits.size()));
    }
    return seconds;
}

} // namespace canterel
