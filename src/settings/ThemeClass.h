#pragma once

#include "settings/PendingPicture.h"
#include "settings/ToneLevels.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace canterel {

// A setting that only stores and returns its value: a getter `Name()` and a setter
// `SetName(value)` over the field `Name_`.
#define CANTEREL_SETTING(Type, Name)                                                               \
public:                                                                                            \
    Type Name() const {                                                                            \
        return Name##_;                                                                            \
    }                                                                                              \
    void Set##Name(Type value) {                                                                   \
        Name##_ = value;                                                                           \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Type Name##_

// Colours are stored as red + 256 green + 65536 blue.
constexpr qint32 Rgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}

// The families the karaoke font falls back to, in order, when the one named is not installed.
inline constexpr const char* KaraokeFontFallbacks[] = {"Arial", "Tahoma", "Times New Roman"};

// Whether the settings are written back to the store when the object goes.
enum class ThemeRelease { Save, Discard };

// Every user preference of the program, in memory between the load at start-up (construction)
// and the save at shutdown (destruction). A setting that other parts follow announces its
// changes; the windows listen, the settings call none of them.
class ThemeClass : public QObject {
    Q_OBJECT

public:
    // `cardTone` is the tone when none is stored: the sound card's own levels, which the
    // playback core reads (the middle of each range without a card to ask).
    explicit ThemeClass(ThemeRelease release = ThemeRelease::Save, ToneLevels cardTone = {});
    ~ThemeClass() override;
    ThemeClass(const ThemeClass&) = delete;
    ThemeClass& operator=(const ThemeClass&) = delete;

    // Each stored value's name and text as the save writes it, in the order of the load.
    std::vector<std::pair<QString, QString>> StoredValues() const;

    // The release writes nothing back: an instance that ends during start-up leaves the stored
    // settings as they are.
    void DiscardChanges() { release_ = ThemeRelease::Discard; }

    // Writes every setting back now, for a caller that tells the user when it fails; answers
    // why it failed (empty when written). The old store is then left whole, and the release
    // writes nothing more.
    QString SaveNow();

    CANTEREL_SETTING(qint32, CustomBass) = 50;
    CANTEREL_SETTING(qint32, CustomTreble) = 50;
    CANTEREL_SETTING(bool, CustomMix) = false;
    CANTEREL_SETTING(bool, AutoPlay) = true;
    CANTEREL_SETTING(qint32, CustomMixer) = 0;
    CANTEREL_SETTING(QString, MixWindow);
    CANTEREL_SETTING(bool, MixEffects) = false;
    CANTEREL_SETTING(qint16, MixerDevice) = 0;
    CANTEREL_SETTING(qint16, MixSong) = 64;
    CANTEREL_SETTING(qint16, MixVocal) = 64;
    CANTEREL_SETTING(QString, DSPOutWin) = QStringLiteral("100,100");
    CANTEREL_SETTING(QString, PlaylistFontName) = QStringLiteral("MS Sans Serif");
    CANTEREL_SETTING(qint16, PlaylistFontSize) = 8;
    CANTEREL_SETTING(qint32, PlaylistForeColor) = Rgb(167, 180, 194);
    CANTEREL_SETTING(qint32, PlaylistBorderColor) = Rgb(150, 157, 178);
    CANTEREL_SETTING(qint32, PlaylistSelColor) = 0;
    CANTEREL_SETTING(qint32, PlaylistPlayColor) = Rgb(255, 255, 255);
    CANTEREL_SETTING(QString, DspOut) = QStringLiteral("0,50,0,50,0,50,0,50");
    CANTEREL_SETTING(QString, EditorFont) = QStringLiteral("MS Sans Serif");
    CANTEREL_SETTING(bool, EditorFontItalic) = false;
    CANTEREL_SETTING(bool, EditorFontBold) = false;
    CANTEREL_SETTING(qint32, EditorFontCharset) = 0;
    CANTEREL_SETTING(qint32, RecordDevice) = -1;
    CANTEREL_SETTING(qint32, RecordQuality) = 22050;
    CANTEREL_SETTING(qint16, RecordMode) = 2;
    CANTEREL_SETTING(qint16, RecordSynchro) = 1;
    CANTEREL_SETTING(qint16, MidiDevice) = -1;
    CANTEREL_SETTING(bool, RecordFolder) = false;
    CANTEREL_SETTING(qint16, AudioDevice) = 0;
    CANTEREL_SETTING(QString, VoiceDirectory);
    CANTEREL_SETTING(qint16, VoiceVolume) = 33;
    CANTEREL_SETTING(bool, KaraokeWindow) = true;
    CANTEREL_SETTING(QString, Monitor) = QStringLiteral("Monitor 1 (primary)");
    CANTEREL_SETTING(qint16, LyricsPicLayout) = 2;
    CANTEREL_SETTING(QString, ImageEffect);
    CANTEREL_SETTING(qint16, EffectSpeed) = 5;
    CANTEREL_SETTING(QString, EffectDetail);
    CANTEREL_SETTING(QString, ImageBorder) = QStringLiteral("None");
    CANTEREL_SETTING(qint16, ImageSize) = 1;
    CANTEREL_SETTING(qint16, ImageSizeX) = 640;
    CANTEREL_SETTING(qint16, ImageSizeY) = 480;
    CANTEREL_SETTING(qint16, ImageOffsetX) = 0;
    CANTEREL_SETTING(qint16, ImageOffsetY) = 0;
    CANTEREL_SETTING(qint16, ImageAlign) = 0;
    CANTEREL_SETTING(bool, LyricsMode) = false;
    CANTEREL_SETTING(QString, MusicPath);
    CANTEREL_SETTING(qint16, LyricsAlignment) = 0;
    CANTEREL_SETTING(qint16, DisplayMode) = 3;
    CANTEREL_SETTING(bool, LyricsShowBall) = false;
    CANTEREL_SETTING(bool, LyricsFitFont) = true;
    CANTEREL_SETTING(bool, Scroll) = true;
    CANTEREL_SETTING(qint32, LyricsFontCharset) = 0;
    CANTEREL_SETTING(QString, LyricsPicPath) = QStringLiteral("default");
    CANTEREL_SETTING(qint32, LyricsBallColor) = 255;
    CANTEREL_SETTING(qint32, LyricsColor) = Rgb(125, 140, 189);
    CANTEREL_SETTING(qint32, LyricsHighlightColor) = Rgb(206, 221, 253);
    CANTEREL_SETTING(qint32, LyricsOutlineColor1) = 0;
    CANTEREL_SETTING(qint32, LyricsOutlineColor2) = 0;
    CANTEREL_SETTING(qint32, LyricsOutlineColor3) = 0;
    CANTEREL_SETTING(qint32, LyricsOutlineColor4) = 0;
    CANTEREL_SETTING(qint32, LyricsBackColor) = Rgb(65, 78, 123);
    CANTEREL_SETTING(bool, LyricsFontBold) = false;
    CANTEREL_SETTING(bool, LyricsFontItalic) = false;
    CANTEREL_SETTING(qint16, LyricsOutlineWidth) = 2;
    CANTEREL_SETTING(bool, ShowLyricsTitle) = false;

public:
    // The karaoke font's family: the one stored, or, when the machine lacks it, the first of the
    // fallbacks that it has. Looked for at the first read, when the machine's font list is made.
    QString LyricsFont() const;
    void SetLyricsFont(QString value) {
        LyricsFont_ = std::move(value);
        lyricsFontFound_ = true;
    }

    // The karaoke background picture (null for none). The settings' own is decoded on a thread of
    // its own from their load on; its first reader waits for the rest of the decode.
    QImage LyricsPicture() const { return LyricsPicture_.Image(); }
    void SetLyricsPicture(QImage value) { LyricsPicture_ = PendingPicture(std::move(value)); }

    // Stores the value and announces it (onTopChanged), also when unchanged: the playlist and
    // player windows keep above other windows (or not) and the options menu ticks "On top".
    bool OnTop() const { return OnTop_; }
    void SetOnTop(bool value);

signals:
    void onTopChanged(bool value);

public:
    // Clamps the size to 16..72, leaves the clamped size in `size` and stores it.
    qint16 LyricsFontSize() const { return LyricsFontSize_; }
    void SetLyricsFontSize(qint16& size);
    // Stores the size as it stands: the karaoke window's font keys keep bounds of their own.
    void StoreLyricsFontSize(qint16 size) { LyricsFontSize_ = size; }

    // Stores the seconds rounded to three decimals, halves to the even neighbour.
    double LyricsOffset() const { return LyricsOffset_; }
    void SetLyricsOffset(double seconds);

private:
    friend class ThemeLoader;
    void load(ToneLevels cardTone);
    QString save() const;

    bool OnTop_ = false;
    mutable QString LyricsFont_ = QStringLiteral("Impact");
    mutable bool lyricsFontFound_ = false;
    PendingPicture LyricsPicture_;
    qint16 LyricsFontSize_ = 20;
    double LyricsOffset_ = 0;
    ThemeRelease release_;
};

#undef CANTEREL_SETTING

// The settings object: created first thing at start-up, released by the shutdown, whose release
// writes every setting back.
extern std::unique_ptr<ThemeClass> Theme;

} // namespace canterel
