/*
 * Converts the voice folder, recording rate, list numbers and font size between settings and
 * dialog controls, in functions that share no state. The folder functions undo each other for the
 * data folder and folders inside it.
 */
#include "dialogs/PreferenceRules.h"

#include "core/ErrorReport.h"
#include "platform/text/LeadingNumber.h"

#include <algorithm>
#include <limits>

namespace canterel {

namespace {

constexpr int OverflowError = 6;
constexpr int SmallestChosenSize = 16;
constexpr int LargestChosenSize = 72;

const QString Here = QStringLiteral("./");

} // namespace

QString VoiceFolderShown(const QString& stored, const QString& dataDir) {
    if (stored == dataDir) return Here;
    // Mended: only a folder really inside the data folder is shortened, so that a sibling
    // such as "<data>x/Voice" comes back as itself.
    if (stored.startsWith(dataDir + u'/')) return Here + stored.mid(dataDir.size() + 1);
    return stored;
}

QString VoiceFolderStored(const QString& shown, const QString& dataDir) {
    if (shown.isEmpty()) return dataDir + QStringLiteral("/Voice");
    if (shown.startsWith(u'/')) return shown;
    QString inside = shown;
    if (inside.startsWith(Here))
        inside.remove(0, Here.size());
    else if (inside.startsWith(u'\\'))
        inside.remove(0, 1);
    // A bare "./", which VoiceFolderShown gives for the data folder itself, leaves nothing here
    // and so maps back to dataDir.
    return inside.isEmpty() ? dataDir : dataDir + u'/' + inside;
}

int QualityRow(qint32 rate) {
    if (rate == 11025) return 0;
    if (rate == 22050) return 1;
    return 2;
}

qint32 QualityOfRow(int row) {
    if (row == 0) return 11025;
    if (row == 1) return 22050;
    return 44100;
}

qint16 TextNumber(const QString& text) {
    // Rounding comes before the range check: "32767.4" passes as 32767, while "32767.5" becomes
    // 32768 and throws. The check must precede the cast, which is undefined for a double outside
    // qint16.
    const double number = platform::RoundHalfEven(platform::LeadingNumber(text));
    if (number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max())
        throw NumberedError(OverflowError, "Overflow");
    return static_cast<qint16>(number);
}

int ChosenFontSize(int size) {
    return std::clamp(size, SmallestChosenSize, LargestChosenSize);
}

} // namespace canterel
