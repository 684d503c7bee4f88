/*
 * Takes the ID3v1 tag off a media file and puts it back, and saves edited ID3v1 and ID3v2 texts.
 * Each operation reads the file into its parts and writes it again from the parts to keep.
 * RemoveBaseTag and SaveBaseTag work as a pair through removedId3v1_, while SaveId3Tag stands
 * alone and reads the file back to decide its result.
 */
#include "engine/TagWriting.h"

#include "core/LanguageTexts.h"
#include "core/TimeHelpers.h"
#include "engine/MP3Class.h"
#include "engine/MediaFileWriter.h"
#include "platform/tags/Id3v1Tag.h"
#include "platform/tags/Id3v2Tag.h"
#include "platform/text/CodePage.h"
#include "platform/text/LeadingNumber.h"

namespace canterel {
namespace {

namespace tags = platform::tags;

constexpr int NamedGenres = 126;

// ID3v1 holds the track in one byte, hence the range 0 to 255; text that yields no number in it
// gives 0.
int trackNumber(const QString& text) {
    qint64 track = 0;
    return platform::LeadingInteger(text, 0, 255, track) ? static_cast<int>(track) : 0;
}

// ID3v1 texts are written in the user's ANSI code page, the one most readers assume.
QByteArray id3v1Bytes(const QString& text) {
    return platform::EncodeText(text, platform::AnsiCodePage(PolishUI));
}

tags::Id3v1Fields id3v1Fields(const QString& title, const QString& artist, const QString& album,
                              const QString& year, const QString& comment, const QString& track,
                              const QString& genre) {
    return {id3v1Bytes(title),   id3v1Bytes(artist), id3v1Bytes(album),     id3v1Bytes(year),
            id3v1Bytes(comment), trackNumber(track), GenreIdFromName(genre)};
}

bool anyText(std::initializer_list<const QString*> texts) {
    for (const QString* text : texts) {
        if (!text->isEmpty()) return true;
    }
    return false;
}

} // namespace

qint16 GenreIdFromName(const QString& name) {
    for (int genre = 0; genre < NamedGenres; ++genre) {
        if (GenreName(genre) == name) return static_cast<qint16>(genre);
    }
    return tags::Id3v1NoGenre;
}

// The name returned is what SaveBaseTag expects as its argument; an empty one, returned when there
// was no tag or the write failed, makes that call do nothing.
QString MP3Class::RemoveBaseTag() {
    const auto parts = ReadMediaFileParts(path_);
    if (!parts || parts->id3v1.isEmpty()) return {};
    if (!WriteMediaFile(path_, {parts->content}).ok) return {};
    // Kept only after the write succeeded, so the bytes held are those of a tag really taken off.
    removedId3v1_ = parts->id3v1;
    return QStringLiteral("ID3v1");
}

void MP3Class::SaveBaseTag(const QString& tag) {
    if (tag != QStringLiteral("ID3v1")) return;
    // The tag that was taken off goes back byte for byte, so no text is cut and no genre
    // number the table does not name is lost; only without one is it built from the fields.
    const QByteArray bytes = !removedId3v1_.isEmpty()
                                 ? removedId3v1_
                                 : tags::RenderId3v1(id3v1Fields(title1_, artist1_, album1_, year1_,
                                                                 comment1_, track1_, genre1_));
    const auto parts = ReadMediaFileParts(path_);
    // A failed write leaves the kept bytes in place, so a later call can still restore them.
    if (parts && WriteMediaFile(path_, {parts->content, bytes}).ok) removedId3v1_.clear();
}

qint16 MP3Class::SaveId3Tag(const Id3TagTexts& t) {
    saveError_.clear();
    const auto parts = ReadMediaFileParts(path_, &saveError_);
    if (!parts) return Id3TagsNotWritten;
    // A tag is written when at least one of these texts is filled; with all of them empty, a tag
    // already in the file is removed.
    const bool writeV1 =
        anyText({&t.title1, &t.artist1, &t.album1, &t.year1, &t.comment1, &t.genre1, &t.track1});
    const bool writeV2 =
        anyText({&t.title2, &t.artist2, &t.album2, &t.year2, &t.comment2, &t.genre2, &t.track2});
    const bool hadV2 = tags::ReadId3v2(path_).has_value();
    // "Written" covers removal too: an existing tag with no new texts must be checked afterwards
    // just like a new one.
    const bool v1Written = writeV1 || !parts->id3v1.isEmpty();
    const bool v2Written = writeV2 || hadV2;
    if (!v1Written && !v2Written) return Id3TagsUnchanged;

    const QByteArray newV1 =
        writeV1 ? tags::RenderId3v1(id3v1Fields(t.title1, t.artist1, t.album1, t.year1, t.comment1,
                                                t.track1, t.genre1))
                : QByteArray();
    const tags::Id3v2Fields askedV2 = {t.title2,         t.artist2,   t.album2, t.year2,
                                       t.comment2,       t.track2,    t.genre2, t.composer,
                                       t.originalArtist, t.copyright, t.link,   t.encoder};
    // The content still begins with the old ID3v2 tag. When that tag is replaced or removed, its
    // bytes are cut from the front: with a tag of 2048 bytes, the audio starts at offset 2048.
    // Otherwise the content is kept whole.
    const qint64 oldV2Size = tags::LeadingId3v2Size(parts->content);
    const QByteArray newV2 = writeV2 ? tags::RenderId3v2(path_, askedV2) : QByteArray();
    // A view into parts->content, not a copy, so parts must stay alive and unchanged until the
    // write is done.
    const QByteArrayView audio = QByteArrayView(parts->content).sliced(v2Written ? oldV2Size : 0);
    // A refused write (a song the user may not write) fails both tags even when the file
    // already held what was asked.
    const MediaWriteResult written = WriteMediaFile(path_, {newV2, audio, newV1});
    const bool wrote = written.ok;
    saveError_ = written.error;

    // For a removed tag newV1 is empty, so the check then asks that no ID3v1 bytes are read back.
    const bool v1Ok = wrote && tags::ReadId3v1Bytes(path_) == newV1;
    const auto backV2 = tags::ReadId3v2(path_);
    const bool v2Ok = wrote && (writeV2 ? backV2 && backV2->fields == askedV2 : !backV2);
    // Only tags that were to change can fail. If the write fails while just ID3v1 was concerned,
    // v2Written is false and the result is Id3v1NotWritten.
    if (v1Written && !v1Ok && v2Written && !v2Ok) return Id3TagsNotWritten;
    if (v1Written && !v1Ok) return Id3v1NotWritten;
    if (v2Written && !v2Ok) return Id3v2NotWritten;
    return Id3TagsSaved;
}

} // namespace canterel
