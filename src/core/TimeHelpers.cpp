/*
 * Turns times in seconds into clock texts, and genre numbers into names. Both time formatters
 * build on the same digit helpers, which expect values that are not negative, so the sign is taken
 * off first and put back as a prefix. They treat fractions differently: FormatTime cuts them off,
 * while FormatTimeMs rounds to milliseconds before it splits the value. Nothing is kept between
 * calls but the constant genre table. Times that cannot be shown give a fixed or shortened text
 * instead of an error.
 */
#include "core/TimeHelpers.h"

#include "platform/text/LeadingNumber.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace canterel {

namespace {

// Two is the least number of digits, not the most: 5 gives "05" and 125 stays "125". The value
// must not be negative, since -5 would come out as "0-5".
QString twoDigits(qint64 value) {
    return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

// The colon belongs to this part, so callers append the seconds directly. Minutes are not folded
// into hours: 125 gives "125:".
QString minutesPart(qint64 minutes) {
    if (minutes < 1) return QStringLiteral("00:");
    return twoDigits(minutes) + QLatin1Char(':');
}

// Expects a magnitude; FormatTime has already dealt with NaN and the sign. For 75.9 the whole
// seconds are 75 and the minutes 1, which leaves 15 and gives "01:15".
QString formatPositiveTime(double seconds) {
    const QString zero = QStringLiteral("00:00");
    const double whole = std::trunc(seconds);
    const double minutes = std::floor(seconds / 60);
    // Checked before the casts below, because converting a double that does not fit the integer
    // type is undefined. The minutes limit is the one reached first: 1966079 seconds is 32767
    // minutes and 59 seconds and is still shown, while 1966080 gives "00:00". Infinity ends here
    // too. Written as negated comparisons, the tests would also catch a NaN, for which every
    // comparison is false.
    if (!(whole <= INT32_MAX) || !(minutes <= INT16_MAX)) return zero;
    const auto m = static_cast<qint64>(minutes);
    // Takes the full minutes off the whole seconds, so the rest is between 0 and 59: 7500 seconds
    // are 125 minutes and leave 0, hence "125:00".
    return minutesPart(m) + twoDigits(static_cast<qint64>(whole) - 60 * m);
}

} // namespace

QString FormatTime(double seconds) {
    // NaN fails the comparison below as well and would otherwise be handled as a negative time.
    if (std::isnan(seconds)) return QStringLiteral("00:00");
    if (seconds >= 0) return formatPositiveTime(seconds);
    const QString magnitude = formatPositiveTime(-seconds);
    // The finished text decides about the sign, not the number: -0.5 shows as "00:00" and gets
    // none, -75.9 becomes "- 01:15". A negative time beyond the limits also comes back as plain
    // "00:00".
    return magnitude == QStringLiteral("00:00") ? magnitude : QStringLiteral("- ") + magnitude;
}

QString FormatTimeMs(double seconds, bool secondsOnly) {
    // Unlike FormatTime, which shows zero for NaN, this gives an empty text.
    if (std::isnan(seconds)) return QString();
    // Rounding comes before the split so that a carry reaches the seconds and minutes: 59.9996
    // becomes 60 and shows as "01:00,000". Split first, it would leave 59 seconds and 1000
    // milliseconds. The sign is also read from the rounded value, so -0.0001 gets no prefix.
    const double r = platform::RoundHalfEven(seconds, 3);
    const QString prefix = r < 0 ? QStringLiteral("- ") : QString();
    const double a = std::fabs(r);
    if (!(a <= INT32_MAX))
        return prefix; // too large for whole seconds: nothing more can be written
    const double whole = std::trunc(a);
    // Rounded rather than cut, because the difference is seldom exact in binary: for 1.001 it
    // comes out just under 0.001, and cutting would lose the millisecond.
    const auto ms = static_cast<qint64>(std::llround((a - whole) * 1000));
    const auto minutes = static_cast<qint64>(std::floor(a / 60));
    // With secondsOnly the minutes are not taken off: 75.25 keeps 75 here, and without it leaves
    // 15.
    const auto s = static_cast<qint64>(secondsOnly ? whole : std::trunc(whole - 60.0 * minutes));
    // Filled with zeros to three places, so 5 milliseconds read ",005" and cannot be taken for
    // 500.
    const QString msPart = QStringLiteral(",%1").arg(ms, 3, 10, QLatin1Char('0'));
    const QString clock = minutesPart(minutes) + twoDigits(s);
    if (!secondsOnly) return prefix + clock + msPart;
    // The last two characters of the clock are the last two digits of the total seconds. For
    // 102.125 the clock is "01:102", which is cut to "02" and gives "02,125"; 75.25 gives
    // "75,250".
    const QString result = prefix + clock.right(2) + msPart;
    // Cutting digits can turn a time that is not zero into zeros: -100 would read "- 00,000".
    // Comparing the end of the text catches this with or without the prefix and returns it
    // unsigned.
    return result.endsWith(QStringLiteral("00,000")) ? QStringLiteral("00,000") : result;
}

// The position in the table is the genre number: 0 is "Blues", 17 is "Rock" and 125 is "Dance
// Hall". Inserting, removing or reordering an entry would rename each genre it shifts, so a new
// name can only go at the end, with the array size raised to match.
QString GenreName(int genre) {
    static const std::array<const char*, 126> names = {"Blues",
                                                       "Classic",
                                                       "Country",
                                                       "Dance",
                                                       "Disco",
                                                       "Funk",
                                                       "Grunge",
                                                       "Hip-Hop",
                                                       "Jazz",
                                                       "Metal",
                                                       "New Age",
                                                       "Oldies",
                                                       "Other",
                                                       "Pop",
                                                       "R&B",
                                                       "Rap",
                                                       "Reggae",
                                                       "Rock",
                                                       "Techno",
                                                       "Industrial",
                                                       "Alternative",
                                                       "Ska",
                                                       "Death Metal",
                                                       "Pranks",
                                                       "Soundtrack",
                                                       "Euro-Techno",
                                                       "Ambient",
                                                       "Trip-Hop",
                                                       "Vocal",
                                                       "Jazz+Funk",
                                                       "Fusion",
                                                       "Trance",
                                                       "Classical",
                                                       "Instrumental",
                                                       "Acid",
                                                       "House",
                                                       "Game",
                                                       "Sound Clip",
                                                       "Gospel",
                                                       "Noise",
                                                       "AlternRock",
                                                       "Bass",
                                                       "Soul",
                                                       "Punk",
                                                       "Space",
                                                       "Meditative",
                                                       "Instrumental Pop",
                                                       "Instrumental Rock",
                                                       "Ethnic",
                                                       "Gothic",
                                                       "Darkwave",
                                                       "Techno-Industrial",
                                                       "Electronic",
                                                       "Pop-Folk",
                                                       "Eurodance",
                                                       "Dream",
                                                       "Southern Rock",
                                                       "Comedy",
                                                       "Cult",
                                                       "Gangsta",
                                                       "Top 40",
                                                       "Christian Rap",
                                                       "Pop/Funk",
                                                       "Jungle",
                                                       "Native American",
                                                       "Cabaret",
                                                       "New Wave",
                                                       "Psychadelic",
                                                       "Rave",
                                                       "Showtunes",
                                                       "Trailer",
                                                       "Lo-Fi",
                                                       "Tribal",
                                                       "Acid Punk",
                                                       "Acid Jazz",
                                                       "Polka",
                                                       "Retro",
                                                       "Musical",
                                                       "Rock & Roll",
                                                       "Hard Rock",
                                                       "Folk",
                                                       "Folk-Rock",
                                                       "National Folk",
                                                       "Swing",
                                                       "Fast Fusion",
                                                       "Bebob",
                                                       "Latin",
                                                       "Revival",
                                                       "Celtic",
                                                       "Bluegrass",
                                                       "Avantgarde",
                                                       "Gothic Rock",
                                                       "Progressive Rock",
                                                       "Psychedelic Rock",
                                                       "Symphonic Rock",
                                                       "Slow Rock",
                                                       "Big Band",
                                                       "Chorus",
                                                       "Easy Listening",
                                                       "Acoustic",
                                                       "Humour",
                                                       "Speech",
                                                       "Chanson",
                                                       "Opera",
                                                       "Chamber Music",
                                                       "Sonata",
                                                       "Symphony",
                                                       "Booty Bass",
                                                       "Primus",
                                                       "Porn Groove",
                                                       "Satire",
                                                       "Slow Jam",
                                                       "Club",
                                                       "Tango",
                                                       "Samba",
                                                       "Folklore",
                                                       "Ballad",
                                                       "Power Ballad",
                                                       "Rhythmic Soul",
                                                       "Freestyle",
                                                       "Duet",
                                                       "Punk Rock",
                                                       "Drum Solo",
                                                       "A capella",
                                                       "Euro-House",
                                                       "Dance Hall"};
    // Tested while the number is still signed: converted to an unsigned index, -1 would become a
    // huge one. The upper bound follows the table's size, so 126 is the first number to give an
    // empty text.
    if (genre < 0 || genre >= static_cast<int>(names.size())) return QString();
    return QString::fromLatin1(names[static_cast<std::size_t>(genre)]);
}

} // namespace canterel
