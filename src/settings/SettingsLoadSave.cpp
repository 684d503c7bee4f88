// Loading every setting when the settings object is made and writing them back when it goes.
#include "core/LanguageTexts.h"
#include "core/MonitorList.h"
#include "core/Registry.h"
#include "core/SystemHelpers.h"
#include "settings/ThemeClass.h"
#include "settings/VoiceEffectSlots.h"
#include "platform/text/LeadingNumber.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <optional>
#include <variant>

namespace canterel {

namespace {

// Four pairs of a switch and a level, so each effect is off at level 50. loadEffects uses the
// parsed result unchecked, so this text must stay in the form EffectSlotsFromText accepts.
const QString defaultDspOut = QStringLiteral("0,50,0,50,0,50,0,50");

// The karaoke background the program brings along.
const QString DefaultLyricsPicture = QStringLiteral(":/skin/BACK/105");

// The loaders below take an empty text as a value that is not stored.
QString stored(const QString& name) {
    return GetRegString(ProgramKey, name);
}

// Whether a text begins (blanks, tabs and line feeds aside) with a number at all; a stored value
// that does not is of the wrong form and gives the value's default.
bool hasNumber(const QString& text) {
    // Takes an optional sign, then a digit, a point with a digit, or a hexadecimal or octal number
    // after &H or &O. "-3", ".5" and "&HFF" pass; "abc", a lone "." and an empty text do not.
    static const QRegularExpression start(
        QStringLiteral("^[+-]?(\\d|\\.\\d|&[Hh][0-9A-Fa-f]|&[Oo][0-7])"));
    // Blanks are removed throughout the text, not just at its start, so "- 5" is tested as "-5".
    QString compact = text;
    compact.remove(QRegularExpression(QStringLiteral("[ \\t\\n]")));
    return start.match(compact).hasMatch();
}

// The whole number of a text, rounded half to even, when it is one and fits the field.
template <typename T> std::optional<T> wholeNumber(const QString& text) {
    qint64 value = 0;
    // The limits are those of the field's own type: "40000" gives a number for a qint32 but
    // nothing for a qint16. That is what makes the cast below lossless.
    if (!hasNumber(text) || !platform::LeadingInteger(text, std::numeric_limits<T>::min(),
                                                      std::numeric_limits<T>::max(), value))
        return std::nullopt;
    return static_cast<T>(value);
}

// The numbers of a list of exactly `count` parts joined by ","; nothing when it is another form.
std::optional<std::vector<qint32>> numberList(const QString& text, int count) {
    const QStringList parts = text.split(QLatin1Char(','));
    // An empty text splits into one empty part, so a missing value fails here for the lists of 2,
    // 4 and 8 that the callers ask for.
    if (parts.size() != count) return std::nullopt;
    std::vector<qint32> numbers;
    for (const QString& part : parts) {
        const auto number = wholeNumber<qint32>(part);
        // One bad part drops the whole list, so callers never mix stored numbers with defaults.
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

QString booleanText(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Reads four pairs of switch and level: "1,70,0,50,0,50,0,50" turns the first effect on at level
// 70 and leaves the others off at 50. One wrong number makes the whole text invalid.
std::optional<std::array<VoiceEffectSlot, 4>> EffectSlotsFromText(const QString& text) {
    const auto numbers = numberList(text, 8);
    if (!numbers) return std::nullopt;
    std::array<VoiceEffectSlot, 4> effects{};
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const qint32 level = (*numbers)[2 * i + 1];
        // The numbers were read as 32 bits wide, so the level is checked before it is narrowed to
        // the slot's 16 bits.
        if (level < std::numeric_limits<qint16>::min() ||
            level > std::numeric_limits<qint16>::max())
            return std::nullopt;
        // VoiceEffectValue is given effect numbers counted from 1, while the slots count from 0.
        effects[i] = {(*numbers)[2 * i] != 0, static_cast<qint16>(level),
                      VoiceEffectValue(static_cast<int>(i) + 1, level)};
    }
    return effects;
}

// The values that follow the plain rules (texts as read, numbers as the number of the text,
// Booleans true when that number is not zero), and the special steps of the load and save.
class ThemeLoader {
public:
    using Field = std::variant<bool ThemeClass::*, qint16 ThemeClass::*, qint32 ThemeClass::*,
                               QString ThemeClass::*>;
    // Ties a stored name to a member of the settings. The member's type picks the conversion in
    // loadPlain and plainText, so a row needs no code of its own.
    struct Plain {
        const char* name;
        Field field;
    };

    // Loading and saving both walk this one table, so a row added here is read and written under
    // the same name. Renaming a row leaves the value stored under the old name unread.
    static const std::vector<Plain>& plainValues() {
        using T = ThemeClass;
        // Never destroyed: the settings' own end may run in an exit handler after the end of the
        // static objects made after it.
        static const auto& values = *new std::vector<Plain>{
            {"mix window", &T::MixWindow_},
            {"mix effects", &T::MixEffects_},
            {"mix song", &T::MixSong_},
            {"mix vocal", &T::MixVocal_},
            {"custom mix", &T::CustomMix_},
            {"auto play", &T::AutoPlay_},
            {"karaoke window", &T::KaraokeWindow_},
            {"playlist font name", &T::PlaylistFontName_},
            {"playlist font size", &T::PlaylistFontSize_},
            {"playlist border color", &T::PlaylistBorderColor_},
            {"playlist fore color", &T::PlaylistForeColor_},
            {"playlist play color", &T::PlaylistPlayColor_},
            {"playlist sel color", &T::PlaylistSelColor_},
            {"dsp out window", &T::DSPOutWin_},
            {"midi device", &T::MidiDevice_},
            {"record device", &T::RecordDevice_},
            {"rec folder", &T::RecordFolder_},
            {"rec mode", &T::RecordMode_},
            {"audio device", &T::AudioDevice_},
            {"voice volume", &T::VoiceVolume_},
            {"show lyrics title", &T::ShowLyricsTitle_},
            {"karaoke mode", &T::LyricsMode_},
            {"karaoke ball color", &T::LyricsBallColor_},
            {"karaoke alignment", &T::LyricsAlignment_},
            {"karaoke display mode", &T::DisplayMode_},
            {"karaoke font color", &T::LyricsColor_},
            {"karaoke highlight color", &T::LyricsHighlightColor_},
            {"karaoke font size", &T::LyricsFontSize_},
            {"karaoke font bold", &T::LyricsFontBold_},
            {"karaoke font italic", &T::LyricsFontItalic_},
            {"karaoke outline width", &T::LyricsOutlineWidth_},
            {"karaoke background color", &T::LyricsBackColor_},
            {"karaoke ball", &T::LyricsShowBall_},
            {"background picture layout", &T::LyricsPicLayout_},
            {"image offset X", &T::ImageOffsetX_},
            {"image offset Y", &T::ImageOffsetY_},
            {"image size", &T::ImageSize_},
            {"image size X", &T::ImageSizeX_},
            {"image size Y", &T::ImageSizeY_},
            {"image alignment", &T::ImageAlign_},
            {"image border", &T::ImageBorder_},
            {"image effect", &T::ImageEffect_},
            {"effect detail", &T::EffectDetail_},
            {"effect speed", &T::EffectSpeed_},
            {"editor font", &T::EditorFont_},
            {"editor font italic", &T::EditorFontItalic_},
            {"editor font bold", &T::EditorFontBold_},
            {"synchronization", &T::RecordSynchro_},
            {"on top", &T::OnTop_},
            {"fit font to window", &T::LyricsFitFont_},
            {"scroll title", &T::Scroll_},
        };
        return values;
    }

    static void loadPlain(ThemeClass& theme, const Plain& value) {
        const QString text = stored(QString::fromLatin1(value.name));
        // The field keeps the value it had before the load, which serves as its default.
        if (text.isEmpty()) return;
        std::visit(
            [&](auto field) {
                using V = std::remove_reference_t<decltype(theme.*field)>;
                if constexpr (std::is_same_v<V, QString>) {
                    theme.*field = text;
                } else if constexpr (std::is_same_v<V, bool>) {
                    // Any number but zero is true, so "-1" counts as well as "1".
                    theme.*field = platform::LeadingNumber(text) != 0;
                } else if (const auto number = wholeNumber<V>(text)) {
                    // A text that is no number, or a number too large for the field, leaves the
                    // field as it was: "70000" does not change a qint16.
                    theme.*field = *number;
                }
            },
            value.field);
    }

    // The reverse of loadPlain. The settings are const here, so the const has to come off the
    // member's type along with the reference; otherwise the text and Boolean branches would never
    // match.
    static QString plainText(const ThemeClass& theme, const Plain& value) {
        return std::visit(
            [&](auto field) -> QString {
                using V = std::remove_cvref_t<decltype(theme.*field)>;
                if constexpr (std::is_same_v<V, QString>)
                    return theme.*field;
                else if constexpr (std::is_same_v<V, bool>)
                    return booleanText(theme.*field);
                else
                    return QString::number(theme.*field);
            },
            value.field);
    }

    // The caller's card levels stand unless a whole stored pair replaces them: "3,-2" gives bass 3
    // and treble -2, while "3" alone changes neither.
    static void loadTone(ThemeClass& theme, ToneLevels cardTone) {
        const auto levels = numberList(stored(QStringLiteral("bass and treble")), 2);
        if (levels) cardTone = {(*levels)[0], (*levels)[1]};
        theme.CustomBass_ = cardTone.Bass;
        theme.CustomTreble_ = cardTone.Treble;
    }

    // A decimal comma is accepted as a point, so "1,5" is read as 1.5. A text without a number, or
    // a value that is not finite, leaves the offset as it was.
    static void loadOffset(ThemeClass& theme) {
        QString text = stored(QStringLiteral("karaoke offset"));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        const double seconds = platform::LeadingNumber(text);
        if (hasNumber(text) && std::isfinite(seconds)) theme.LyricsOffset_ = seconds;
    }

    static void loadRecording(ThemeClass& theme) {
        // A negative device becomes 0; a missing or unreadable one leaves the field alone.
        if (const auto device = wholeNumber<qint16>(stored(QStringLiteral("mixer device"))))
            theme.MixerDevice_ = std::max<qint16>(*device, 0);
        const QString quality = stored(QStringLiteral("rec quality"));
        // The quality is cut off rather than rounded as wholeNumber does: "44100.9" gives 44100.
        // The range is tested while the value is still a double, because casting one that does not
        // fit is undefined.
        const double rate = std::trunc(platform::LeadingNumber(quality));
        if (hasNumber(quality) && rate >= std::numeric_limits<qint32>::min() &&
            rate <= std::numeric_limits<qint32>::max())
            theme.RecordQuality_ = static_cast<qint32>(rate);
        const QString folder = stored(QStringLiteral("rec directory"));
        // The two folders fall back to places under the program's data folder. StoredValues
        // includes them, so a save writes the fallback out as an ordinary value.
        theme.VoiceDirectory_ =
            folder.isEmpty() ? ProgramDataDir() + QStringLiteral("/Voice") : folder;
        const QString music = stored(QStringLiteral("music files path"));
        theme.MusicPath_ = music.isEmpty() ? ProgramDataDir() + QStringLiteral("/My Songs") : music;
    }

    // DspOut_ and the shared VoiceEffectSlots are set from the same text, so the text saved later
    // describes the slots as loaded. A text that does not parse is replaced by the default in
    // both.
    static void loadEffects(ThemeClass& theme) {
        const QString text = stored(QStringLiteral("dsp out"));
        const auto effects = EffectSlotsFromText(text);
        theme.DspOut_ = effects ? text : defaultDspOut;
        VoiceEffectSlots = effects ? *effects : *EffectSlotsFromText(defaultDspOut);
    }

    static void loadOutline(ThemeClass& theme) {
        const auto colours = numberList(stored(QStringLiteral("karaoke outline color")), 4);
        // Either all four stored colours are used or all four are 0.
        const std::vector<qint32> values = colours.value_or(std::vector<qint32>(4, 0));
        theme.LyricsOutlineColor1_ = values[0];
        theme.LyricsOutlineColor2_ = values[1];
        theme.LyricsOutlineColor3_ = values[2];
        theme.LyricsOutlineColor4_ = values[3];
    }

    // The fallback for a font the machine lacks is looked for at the first read.
    static void loadFont(ThemeClass& theme) {
        const QString name = stored(QStringLiteral("karaoke font name"));
        theme.LyricsFont_ = name.isEmpty() ? QStringLiteral("Impact") : name;
        theme.lyricsFontFound_ = false;
    }

    // LyricsPicPath_ ends as the path of an existing file, "empty" for no picture, or "default"
    // for the built-in one, and that word is what gets saved. A file that has since gone also ends
    // as "default", so the next save forgets its path.
    static void loadPicture(ThemeClass& theme) {
        const QString path = stored(QStringLiteral("karaoke background picture"));
        if (FileExists(path)) {
            // Decoding runs on its own thread, so the load goes on without waiting for the
            // picture.
            theme.LyricsPicture_ = PendingPicture::Decode(path);
            theme.LyricsPicPath_ = path;
        } else if (path == QStringLiteral("empty")) {
            theme.LyricsPicture_ = PendingPicture(QImage());
            theme.LyricsPicPath_ = path;
        } else {
            theme.LyricsPicPath_ = QStringLiteral("default");
            theme.LyricsPicture_ = PendingPicture::Decode(DefaultLyricsPicture);
        }
    }

    // The language is looked at first because it decides the fallback for both charsets. It can
    // only turn PolishUI on; any other language leaves the flag as it was.
    static void loadCharsets(ThemeClass& theme) {
        if (stored(QStringLiteral("language")) == QStringLiteral("pl")) PolishUI = true;
        const qint32 fallback = PolishUI ? 238 : 0;
        theme.EditorFontCharset_ =
            wholeNumber<qint32>(stored(QStringLiteral("editor font charset"))).value_or(fallback);
        theme.LyricsFontCharset_ =
            wholeNumber<qint32>(stored(QStringLiteral("karaoke font charset"))).value_or(fallback);
    }

    // Needs the list that BuildMonitorList makes. The first entry is passed over in the search,
    // and an unknown name becomes the second entry's: with entries X, A and B, a stored C gives A.
    // With fewer than two entries the stored name is kept unchecked.
    static void loadMonitor(ThemeClass& theme) {
        const QString name = stored(QStringLiteral("fullscreen monitor"));
        if (!name.isEmpty()) theme.Monitor_ = name;
        if (MonitorList.size() < 2) return;
        const bool known =
            std::any_of(MonitorList.begin() + 1, MonitorList.end(),
                        [&](const MonitorEntry& e) { return e.Name == theme.Monitor_; });
        if (!known) theme.Monitor_ = MonitorList[1].Name;
    }

    // Gives the values whose text needs more than the plain rules. Lists are joined by commas in
    // the order the loaders split them, so the order of the parts must change in both places
    // together.
    static std::vector<std::pair<QString, QString>> special(const ThemeClass& theme) {
        // Fifteen significant digits write 0.1 as "0.1" instead of showing the binary remainder.
        // The decimal sign is a point whatever the locale.
        const QString offset = QString::number(theme.LyricsOffset_, 'g', 15);
        const QString outline = QStringLiteral("%1,%2,%3,%4")
                                    .arg(theme.LyricsOutlineColor1_)
                                    .arg(theme.LyricsOutlineColor2_)
                                    .arg(theme.LyricsOutlineColor3_)
                                    .arg(theme.LyricsOutlineColor4_);
        return {
            {QStringLiteral("mixer device"), QString::number(theme.MixerDevice_)},
            {QStringLiteral("bass and treble"),
             QStringLiteral("%1,%2").arg(theme.CustomBass_).arg(theme.CustomTreble_)},
            {QStringLiteral("custom mixer"), QString::number(theme.CustomMixer_)},
            {QStringLiteral("karaoke offset"), offset},
            {QStringLiteral("rec quality"), QString::number(theme.RecordQuality_)},
            {QStringLiteral("rec directory"), theme.VoiceDirectory_},
            {QStringLiteral("music files path"), theme.MusicPath_},
            {QStringLiteral("dsp out"), theme.DspOut_},
            {QStringLiteral("karaoke outline color"), outline},
            {QStringLiteral("karaoke font name"), theme.LyricsFont()},
            {QStringLiteral("karaoke background picture"), theme.LyricsPicPath_},
            {QStringLiteral("editor font charset"), QString::number(theme.EditorFontCharset_)},
            {QStringLiteral("karaoke font charset"), QString::number(theme.LyricsFontCharset_)},
            {QStringLiteral("fullscreen monitor"), theme.Monitor_},
        };
    }
};

ThemeClass::ThemeClass(ThemeRelease release, ToneLevels cardTone) : release_(release) {
    load(cardTone);
}

ThemeClass::~ThemeClass() {
    // SaveNow switches this to Discard, so settings it has handled are not written a second time
    // here. The text that save returns is dropped at this point.
    if (release_ == ThemeRelease::Save) save();
}

void ThemeClass::load(ToneLevels cardTone) {
    const platform::RegistryBatch batch;
    // Must come before loadMonitor, which checks the stored name against this list.
    BuildMonitorList();
    for (const auto& value : ThemeLoader::plainValues())
        ThemeLoader::loadPlain(*this, value);
    ThemeLoader::loadRecording(*this);
    ThemeLoader::loadTone(*this, cardTone);
    ThemeLoader::loadOffset(*this);
    ThemeLoader::loadEffects(*this);
    ThemeLoader::loadOutline(*this);
    ThemeLoader::loadFont(*this);
    ThemeLoader::loadPicture(*this);
    ThemeLoader::loadCharsets(*this);
    ThemeLoader::loadMonitor(*this);
}

// Turns the settings into pairs of name and text without writing anything: first the plain table,
// then the special values.
std::vector<std::pair<QString, QString>> ThemeClass::StoredValues() const {
    std::vector<std::pair<QString, QString>> values;
    for (const auto& value : ThemeLoader::plainValues())
        values.emplace_back(QString::fromLatin1(value.name), ThemeLoader::plainText(*this, value));
    // The vector from special is a temporary that lives until the loop ends, so its pairs can be
    // moved out.
    for (auto& value : ThemeLoader::special(*this))
        values.push_back(std::move(value));
    return values;
}

QString ThemeClass::SaveNow() {
    // Set before the write, so the destructor stays out of it even when this save reports a
    // failure.
    release_ = ThemeRelease::Discard;
    return save();
}

QString ThemeClass::save() const {
    // The batch has to exist before the first value is set and is committed after the last one.
    // The caller gets what Commit returns for the whole set, not a result for each value.
    platform::RegistryBatch batch;
    for (const auto& [name, text] : StoredValues())
        SetRegValue(ProgramKey, name, text);
    return batch.Commit();
}

} // namespace canterel
