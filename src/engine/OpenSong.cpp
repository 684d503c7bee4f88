#include "engine/OpenSong.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "core/SystemHelpers.h"
#include "settings/ThemeClass.h"
#include "engine/AudioStartup.h"
#include "engine/CentreCancel.h"
#include "engine/MP3Class.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackNotice.h"
#include "engine/PlaybackState.h"
#include "engine/PlayerHelpers.h"
#include "engine/PositionClock.h"
#include "engine/Transport.h"
#include "lyrics/GraphsReader.h"
#include "lyrics/HeldLyricsRefusals.h"
#include "lyrics/Lyrics3Reader.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsSearch.h"
#include "lyrics/LyricsText.h"
#include "lyrics/MidiSongData.h"
#include "lyrics/SongFileBytes.h"
#include "engine/ControlsNotice.h"
#include "engine/MidiPlayer.h"
#include "platform/audio/AudioEngine.h"
#include "platform/shell/EndSignals.h"
#include "platform/shell/ForeignNames.h"
#include "platform/text/CodePage.h"
#include "platform/text/LeadingNumber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace canterel {

QString UnplayableSongFile;

namespace audio = platform::audio;

namespace {

bool EndsInCdg(const QString& path) {
    return path.right(3).compare(QLatin1String("cdg"), Qt::CaseInsensitive) == 0;
}

// The same-named CD+G file beside the song: the extension of the file's name becomes "cdg"
// ("song.flac" gives "song.cdg", a name without one gets ".cdg"; a dot in a folder's name is
// no extension).
QString CdgCompanion(const QString& path) {
    return CompanionPath(path, QStringLiteral("cdg"));
}

// The file's name, and why it cannot be read when the reader said so.
void TellUser(const QString& path, const QString& reason) {
    QString text = GetText(QStringLiteral("ErrorAudioRead")) + QStringLiteral("\r\n") +
                   QDir::toNativeSeparators(path);
    if (!reason.isEmpty()) text += QStringLiteral("\r\n") + reason;
    CurrentDialogs().messageBox(nullptr, AppName, text, MessageIcon::Exclamation,
                                MessageButtons::Ok);
}

// A song whose name on disk is not UTF-8 is not there by the name the program has: unlike a song
// that is gone, the user chose one that is there, and learns why it does not open and what to do.
void TellForeignName(const QString& path) {
    const QString why = ForeignNameReason(path);
    if (why.isEmpty()) return;
    CurrentDialogs().messageBox(nullptr, AppName,
                                GetText(QStringLiteral("ErrorAudioRead")) + QStringLiteral("\r\n") +
                                    QDir::toNativeSeparators(platform::ShownPath(path)) +
                                    QStringLiteral(":\r\n") + why,
                                MessageIcon::Exclamation, MessageButtons::Ok);
}

audio::Handle AddEqBand(float centre, qint32 tone) {
    const audio::Handle band = audio::AddEffect(Stream, audio::EffectType::ParamEq, 0);
    SetToneBand(band, centre, tone);
    return band;
}

// The song stream: a tempo stream over a decoding stream of the song file itself (every write
// of a song replaces it by a rename, so the file open here stays whole while it plays). The
// channel count of the decoding stream, 0 when it cannot be read.
int CreateSongStream(const QString& path) {
    const audio::Handle source = audio::CreateFileStream(path, audio::StreamDecode);
    audio::ChannelInfo info;
    if (!audio::GetChannelInfo(source, info)) info.channels = 0;
    Stream = audio::CreateTempoStream(source, TempoFlags | audio::TempoFreeSource);
    if (Stream == 0) audio::FreeStream(source);
    return info.channels;
}

void SetRateLabels() {
    PlaybackWindows().ShowRates(CurrentTag->Bitrate(), CurrentTag->samplerate());
}

// The karaoke window the song shows in goes to its place, on top.
void ShowKaraokeWindow(KaraokeView view) {
    PlaybackWindows().Place(view);
    PlaybackWindows().Raise(view);
}

class SongOpening {
public:
    SongOpening(const QString& path, bool autoplay, UnplayableSong unplayable)
        : path_(path), autoplay_(autoplay), unplayable_(unplayable) {}

    bool run();

private:
    bool open();
    void audioBranch();
    bool cdgSteps();
    void karaokeSteps();
    void closingSteps();
    void midiBranch();
    void damagedMidi();
    void cannotPlay(const QString& reason = QString());
    void dropClosedGraphics();
    // The song's information is still this open's: a box shown on the way runs an event loop,
    // in which the song may have been closed (its information released) or another opened.
    bool stillOpen() const { return tag_ && CurrentTag.get() == tag_; }

    QString path_;
    bool autoplay_;
    UnplayableSong unplayable_;
    const MP3Class* tag_ = nullptr;
    QString companion_;
    ErrorReport report_{QStringLiteral("MediaMod->OpenName")};
};

// A lyrics file refused on the way is told on the player's display once the song plays: a box
// would hold its start until someone clicks.
bool SongOpening::run() {
    const HeldLyricsRefusals refused;
    // A MIDI song is read once for all its readers (an audio song is never read whole).
    const HeldMidiFile heldSong(path_);
    const bool opened = open();
    if (!refused.Refusals().isEmpty() && UnplayableSongFile != path_)
        PlaybackWindows().ShowNotice(GetText(QStringLiteral("LyricsNotRead"))
                                         .arg(refused.Refusals().join(QStringLiteral("; "))));
    return opened;
}

bool SongOpening::open() {
    if (EndsInCdg(path_)) return false;
    companion_ = CdgCompanion(path_);
    UseMidiPlayer().SelectedMidiChannel = -1;
    // The notices about the song before end here; a walk of the playlist ends them once, at its
    // start, so that what it passed over is still told under the song it reaches.
    if (unplayable_ == UnplayableSong::Tell) PlaybackWindows().EndSongNotices();
    CloseSong();
    report_.step(50, [] {
        KokLyrics = false;
        ClearSongLyrics();
        ResetGraphs();
    });
    const QFileInfo file(path_);
    if (!file.isFile()) {
        if (file.exists()) {
            cannotPlay(); // a folder, not a song
            return false;
        }
        dropClosedGraphics();
        if (unplayable_ == UnplayableSong::Tell) TellForeignName(path_);
        return false;
    }
    report_.step(80, [] {
        PlaybackWindows().StopTimer(PlayerTimer::Song);
        StopPositionClock();
    });
    VocalCutAvailable = false;
    // The lyrics and display settings are searched for at the song's end once its streams are
    // made: a song not in the file cache has that end read meanwhile.
    ReadSongTailAhead(path_);
    report_.step(100, [&] {
        CurrentTag = std::make_unique<MP3Class>();
        tag_ = CurrentTag.get();
        CurrentTag->setFilename(path_);
        CurrentTag->ReadFile();
        OpenSongTags = CurrentTag->TagNames();
    });
    // After an end signal the program is to be gone at once: its song is not played (a long
    // read stops at the signal, and what it left is no fault of the song).
    if (!stillOpen() || platform::EndSignalCame()) return true;
    if (CurrentTag->format() != QLatin1String("MIDI"))
        audioBranch();
    else if (CurrentTag->MidiDamaged())
        damagedMidi();
    else
        midiBranch();
    return true;
}

void SongOpening::audioBranch() {
    report_.step(120, [&] { MidiMode = false; });
    int channels = 0;
    report_.step(130, [&] { channels = CreateSongStream(path_); });
    if (Stream == 0) {
        cannotPlay();
        if (!stillOpen()) return;
    } else {
        UnplayableSongFile.clear();
    }
    report_.step(150, [] {
        const double volume = double(SongVolume) * 100;
        audio::SetChannelAttributes(Stream, audio::KeepFrequency,
                                    int(platform::RoundHalfEven(volume)), audio::KeepPan);
    });
    report_.step(160, [] {
        BassEqFx = AddEqBand(BassCentre, Theme->CustomBass());
        TrebleEqFx = AddEqBand(TrebleCentre, Theme->CustomTreble());
    });
    report_.step(170, [] {
        VocalCut = false;
        TellControlsWindow(&ControlsNotice::ResetRemover);
    });
    VocalCutAvailable = channels == 2;
    const bool hasCompanion = FileExists(companion_);
    report_.step(190, [&] {
        if (!hasCompanion && VocalCutAvailable) audio::AddDsp(Stream, &CutVocal, nullptr, 0);
    });
    report_.step(200, [] { ResetTempoKnobs(); });
    CurrentFile = path_;
    report_.step(220, [] { SetSongTitle(); });
    report_.step(230, [this] {
        if (stillOpen()) SetRateLabels();
    });
    if (hasCompanion && cdgSteps()) return;
    if (!hasCompanion && stillOpen()) karaokeSteps();
    if (stillOpen()) closingSteps();
}

void SongOpening::cannotPlay(const QString& reason) {
    UnplayableSongFile = path_;
    dropClosedGraphics();
    if (unplayable_ == UnplayableSong::Tell) TellUser(path_, reason);
}

// No song takes the closed one's place: its CD+G page leaves the guests' screen, before a box can
// wait over it. A playlist walking on leaves the screen to the song it reaches.
void SongOpening::dropClosedGraphics() {
    if (unplayable_ != UnplayableSong::Tell) return;
    report_.step(60, [] {
        if (PlaybackWindows().Loaded(KaraokeView::Cdg)) PlaybackWindows().StopCDG();
    });
}

// As a damaged audio file: nothing is set up for it, and it stays the open song, so that a
// playlist row made for it has its path.
void SongOpening::damagedMidi() {
    cannotPlay(CurrentTag->MidiFault());
    if (stillOpen()) CurrentFile = path_;
}

// True when the CD+G window took the song: the open ends there, without lyrics or playback.
bool SongOpening::cdgSteps() {
    LyricDisplayOn = false;
    CdgMode = true;
    bool loaded = false;
    report_.step(300, [] { PlaybackWindows().Place(KaraokeView::Cdg); });
    report_.step(310, [] { PlaybackWindows().Raise(KaraokeView::Cdg); });
    report_.step(320, [&] { loaded = PlaybackWindows().LoadCDG(companion_); });
    return loaded;
}

void SongOpening::karaokeSteps() {
    LyricDisplayOn = true;
    report_.step(400, [] { ShowKaraokeWindow(KaraokeView::Lyrics); });
    report_.step(410, [] {
        PlaybackNotice& windows = PlaybackWindows();
        windows.ShowLyricWindow();
        CdgMode = false;
        if (windows.Loaded(KaraokeView::Cdg)) windows.StopCDG();
        windows.DropLyricBorders();
    });
    // Drawn before the lyrics are read.
    report_.step(420, [] { PlaybackWindows().RepaintLyrics(); });
    report_.step(430, [] {
        PlaybackWindows().ClearLyrics();
        PlaybackWindows().ClearNewLyrics();
    });
    // The display settings, the lyrics block and the Lyrics3 block are searched for in the
    // song's end in one pass.
    const HeldSongEndSearch endSearch(path_,
                                      {GraphsStartMarker, GraphsEndMarker, LyricsStartMarker,
                                       LyricsEndMarker, Lyrics3BeginMark, Lyrics3Version2End,
                                       Lyrics3Version1End});
    report_.step(440, [] { LoadGraphs(CurrentTag->Filename()); });
    report_.step(450, [] {
        if (LoadLyrics(CurrentTag->Filename())) return;
        if (EditorOpen && EditFile == CurrentFile) {
            EditSyllables.Writable(0) = Syllables[0];
            Syllables = EditSyllables;
        }
        PlaybackWindows().ChangeLyrics();
    });
}

void SongOpening::closingSteps() {
    report_.step(500, [] { CurrentFile = CurrentTag->Filename(); });
    // An open karaoke details dialog shows the new song's settings, or keeps the work typed in it.
    report_.step(510, [] { PlaybackWindows().ReloadDetails(); });
    // A song without a stream is not started: play would find no song open and open the
    // playlist entry again, which is this same song.
    if (autoplay_ && Stream != 0) PlaySong(false);
}

void SongOpening::midiBranch() {
    UnplayableSongFile.clear();
    MidiMode = true;
    LyricDisplayOn = true;
    report_.step(600, [] {
        ShowKaraokeWindow(KaraokeView::Lyrics);
        PlaybackWindows().DropLyricBorders();
    });
    report_.step(610, [] {
        CdgMode = false;
        PlaybackWindows().ShowLyricWindow();
        PlaybackWindows().ClearLyrics();
    });
    report_.step(620, [] { LoadGraphs(CurrentTag->Filename()); });
    report_.step(630, [] { SongLength = CurrentTag->Length(); });
    report_.step(640, [] { ApplyMixerTone(); });
    report_.step(650, [] { UseMidiPlayer().ChangeMidi(CurrentTag->Filename()); });
    if (!stillOpen()) return;
    report_.step(660, [] { SetSongTitle(); });
    report_.step(670, [] {
        EditFile = CurrentTag->Filename();
        CurrentFile = EditFile;
    });
    report_.step(680, [] {
        PlaybackNotice& windows = PlaybackWindows();
        windows.ChangeLyrics();
        if (windows.Loaded(KaraokeView::Cdg)) windows.StopCDG();
    });
}

} // namespace

// A list read in a code page gave the name as letters: their bytes in that code page are looked
// for too.
QString ForeignNameReason(const QString& path) {
    return platform::ForeignNameRefusal(
        path, platform::EncodeText(QFileInfo(path).fileName(), platform::AnsiCodePage(PolishUI)));
}

bool OpenName(const QString& path, bool autoplay, UnplayableSong unplayable) {
    return SongOpening(path, autoplay, unplayable).run();
}

} // namespace canterel
