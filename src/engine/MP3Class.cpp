/*
 * Finds out what a media file is, how long it plays and what its tags say, judging by its bytes
 * and not by its extension. setFilename resets the object and keeps the path; ReadFile then fills
 * kind, length, title and artist. ReadTag fills the separate ID3v1 and ID3v2 fields, and builds
 * the MPEG text only when ReadFile has already set the kind to MP3. Both apply ID3v2 after ID3v1,
 * so the ID3v2 title and artist win.
 */
#include "engine/MP3Class.h"

#include "platform/shell/UserFile.h"

#include "core/LanguageTexts.h"
#include "core/TimeHelpers.h"
#include "lyrics/KarTitle.h"
#include "lyrics/MidiSongData.h"
#include "platform/midi/SmfFile.h"
#include "platform/tags/AudioProbe.h"
#include "platform/tags/Id3v1Tag.h"
#include "platform/tags/Id3v2Tag.h"
#include "platform/tags/MpegFileBytes.h"
#include "platform/text/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace canterel {

std::unique_ptr<MP3Class> CurrentTag;

namespace {

namespace tags = platform::tags;

// ID3v1 texts have no declared encoding: UTF-8 when valid, else the user's ANSI code page.
QString id3v1Text(const QByteArray& bytes) {
    return platform::DecodeFileText(bytes, PolishUI);
}

QString yesNo(const char* label, bool value) {
    return QString::fromLatin1(label) + (value ? QStringLiteral("Yes") : QStringLiteral("No"));
}

} // namespace

void MP3Class::ZeroValues() {
    // Moving a new object over this one returns each field to its default in the header, so a
    // field added later needs no line here. Only what is copied into `fresh` first survives.
    MP3Class fresh;
    fresh.path_ = path_;
    *this = std::move(fresh);
}

void MP3Class::setFilename(const QString& path) {
    ZeroValues();
    path_ = path;
    // Shown with its extension, as Linux file managers show names.
    displayName_ = QFileInfo(path).fileName();
}

QString MP3Class::Title() const {
    const QString title = CutSp(title_);
    // Trimming serves the test only: a title with text keeps its leading blanks. For a blank one,
    // "a.b.mp3" gives "a.b", since only the last extension is dropped.
    if (title.trimmed().isEmpty()) return QFileInfo(path_).completeBaseName();
    return title;
}

QString MP3Class::CutSp(const QString& text) {
    // Two passes in a fixed order, each run once: "Song", NUL, blank becomes "Song", but "Song",
    // blank, NUL keeps its blank, because the first pass stops at the NUL.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    while (end > 0 && (text[end - 1] == u'\0' || text[end - 1] == u'\r' || text[end - 1] == u'\n'))
        --end;
    return text.left(end);
}

bool MP3Class::ReadFile() {
    // One open for all of it, and one read for a song the first window holds: a list reads
    // thousands of songs so.
    QFile file;
    if (!platform::OpenUserFile(file, path_)) return false;
    tags::MpegFileBytes bytes(file);
    // "MThd" is the header that opens a standard MIDI file; such a file never reaches the audio
    // probe.
    if (bytes.at(0, 4) == "MThd") {
        readMidi(file, bytes.at(0, bytes.size()));
        return length_ > 0;
    }
    const tags::AudioProbe probe = tags::ProbeAudioFile(bytes);
    // Stored before the check below, so a file that cannot be measured ends with 0, while one that
    // cannot be opened keeps the -1 of a reset object.
    length_ = probe.seconds;
    lengthEstimated_ = probe.mpeg && !probe.mpeg->exact;
    if (length_ == 0) return false;
    bool recognised = true;
    switch (probe.kind) {
    case tags::AudioKind::Wav:
        kind_ = QStringLiteral("WAV");
        sampleRate_ = probe.sampleRate;
        break;
    case tags::AudioKind::Mpeg:
        kind_ = QStringLiteral("MP3");
        bitrate_ = static_cast<qint16>(probe.bitrateKbps);
        sampleRate_ = probe.sampleRate;
        break;
    // kind_ is not set here, so format() stays empty after a reset. The stream's own title and
    // artist stand unless ID3 tags replace them below.
    case tags::AudioKind::OggVorbis:
        bitrate_ = static_cast<qint16>(probe.bitrateKbps);
        sampleRate_ = probe.sampleRate;
        title_ = probe.oggTitle;
        artist_ = probe.oggArtist;
        break;
    // Channels, length and tag titles are still kept for an unknown kind; only the result is
    // false.
    case tags::AudioKind::Unknown:
        recognised = false;
        break;
    }
    channels_ = probe.channels;
    readTitlesFromTags(bytes);
    return recognised;
}

void MP3Class::readMidi(QFile& file, QByteArrayView start) {
    kind_ = QStringLiteral("MIDI");
    // The title and the length read the file once between them (and with the rest of the song's
    // open, when it holds the file too).
    const HeldMidiFile held(path_, file, start);
    MidiRead kar;
    kar.setFilename(path_);
    // The same length the MIDI player plays: the last event of any track through the tempo map.
    const platform::midi::SmfReadResult& read = held.Song();
    // Without a parsed song the length becomes 0, which makes ReadFile return false; these two
    // fields tell the caller why.
    midiDamaged_ = !read.file;
    midiFault_ = read.error;
    length_ = read.file ? read.file->lengthSeconds() : 0.0;
    title_ = kar.Title();
    artist_ = kar.Artist();
    // This fallback keeps the extension, unlike the one in Title(). It fills title_ itself, so
    // TagTitle() gives the file name for such a song.
    if (title_.isEmpty() && artist_.isEmpty()) title_ = displayName_;
}

void MP3Class::readTitlesFromTags(tags::MpegBytes& bytes) {
    const QByteArray v1 = tags::ReadId3v1Bytes(bytes);
    if (!v1.isEmpty()) {
        const tags::Id3v1Fields fields = tags::ParseId3v1(v1);
        title_ = id3v1Text(fields.title);
        artist_ = id3v1Text(fields.artist);
    }
    // Title and artist are replaced as a pair, even by empty texts, so the two never come from
    // different tags.
    if (const auto v2 = tags::ReadId3v2(bytes)) {
        title_ = v2->fields.title;
        artist_ = v2->fields.artist;
    }
}

void MP3Class::ReadTag() {
    QFile file;
    if (!platform::OpenUserFile(file, path_)) return;
    tags::MpegFileBytes bytes(file);
    // kind_ comes from an earlier ReadFile; with only a path set, the MPEG text stays empty.
    if (kind_ == QStringLiteral("MP3")) buildMpegInfo(bytes);
    const QByteArray v1 = tags::ReadId3v1Bytes(bytes);
    if (!v1.isEmpty()) {
        const tags::Id3v1Fields fields = tags::ParseId3v1(v1);
        // The two existence flags are only ever raised here; ZeroValues lowers them for the next
        // file.
        id3v1Exists_ = true;
        title1_ = id3v1Text(fields.title);
        artist1_ = id3v1Text(fields.artist);
        album1_ = id3v1Text(fields.album);
        year1_ = id3v1Text(fields.year);
        comment1_ = id3v1Text(fields.comment);
        track1_ = QString::number(fields.track);
        genre1_ = GenreName(fields.genre);
        title_ = id3v1Text(fields.title);
        artist_ = id3v1Text(fields.artist);
    }
    if (const auto v2 = tags::ReadId3v2(bytes)) {
        id3v2Exists_ = true;
        v2_ = v2->fields;
        title_ = v2_.title;
        artist_ = v2_.artist;
    }
}

void MP3Class::buildMpegInfo(tags::MpegBytes& bytes) {
    tags::AudioProbe probe = tags::ProbeAudioFile(bytes);
    // The text gives the frames counted: a long stream that was measured by its ends is walked.
    if (probe.mpeg && !probe.mpeg->exact) probe = tags::ProbeAudioFile(bytes, tags::MpegWalk::Whole);
    // mpegInfo_ keeps what it held before, which is empty after a reset.
    if (!probe.mpeg) return;
    const tags::MpegStream& s = *probe.mpeg;
    // Version, layer, sample rate, channel mode and flags are read from the first frame; length,
    // bit rate and frame count belong to the whole stream.
    const tags::MpegFrameHeader& h = s.first;
    const QStringList lines = {
        QStringLiteral("Size: %1 bytes").arg(probe.fileSize),
        QStringLiteral("Length: %1 seconds").arg(static_cast<qint64>(s.seconds)),
        tags::MpegVersionText(h.version) + u' ' + tags::MpegLayerText(h.layer),
        QStringLiteral("%1 kbit, %2 frames").arg(s.bitrateKbps).arg(s.frames),
        QStringLiteral("%1Hz ").arg(h.sampleRate) + tags::MpegChannelModeText(h.channelMode),
        yesNo("CRCs: ", h.crcProtected),
        yesNo("Copyrighted: ", h.copyright),
        yesNo("Original: ", h.original),
        QStringLiteral("Emphasis: ") + tags::MpegEmphasisText(h.emphasis),
    };
    mpegInfo_ = lines.join(QStringLiteral("\r\n"));
}

} // namespace canterel
