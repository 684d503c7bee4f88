/*
 * Reads and rebuilds a song's ID3v2 tag through TagLib, with a small parser of its own for the
 * header and the genre. ReadId3v2 checks the first ten bytes, lets TagLib parse the song over a
 * SongBytesStream, gathers the frames in fieldsOf and then prefers the genre as stored.
 * RenderId3v2 takes the present tag the same way, or an empty one, changes it in memory with
 * applyFields and returns the rendered bytes. The tag belongs to the TagLib file, which reads
 * through the stream, which reads through the bytes, so each must outlive the next.
 */
#include "platform/tags/Id3v2Tag.h"
#include "platform/shell/UserFile.h"
#include "platform/tags/MpegFileBytes.h"
#include "platform/tags/SongBytesStream.h"

#include <QFile>
#include <QStringDecoder>
#include <memory>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/urllinkframe.h>

namespace canterel::platform::tags {
namespace {

constexpr qint64 HeaderSize = 10;

TagLib::String toTagLib(const QString& text) {
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

QString fromTagLib(const TagLib::String& text) {
    return QString::fromStdString(text.to8Bit(true));
}

// Only the first frame of an id counts; an absent frame and an empty one both give an empty text.
QString frameText(const TagLib::ID3v2::Tag& tag, const char* id) {
    const TagLib::ID3v2::FrameList& frames = tag.frameList(id);
    return frames.isEmpty() ? QString() : fromTagLib(frames.front()->toString());
}

QString linkText(const TagLib::ID3v2::Tag& tag) {
    for (TagLib::ID3v2::Frame* frame : tag.frameList("WXXX")) {
        if (const auto* link = dynamic_cast<TagLib::ID3v2::UrlLinkFrame*>(frame))
            return fromTagLib(link->url());
    }
    return {};
}

// An empty text removes the frame. Latin-1 is chosen only if the text survives the trip there and
// back: "Café" does, while Cyrillic letters would return as question marks and so are set as
// UTF-8.
void setTextFrame(TagLib::ID3v2::Tag& tag, const char* id, const QString& text) {
    tag.removeFrames(id);
    if (text.isEmpty()) return;
    const bool latin1 = QString::fromLatin1(text.toLatin1()) == text;
    auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(
        TagLib::ByteVector(id), latin1 ? TagLib::String::Latin1 : TagLib::String::UTF8);
    frame->setText(toTagLib(text));
    // The tag takes ownership of the frame, so the pointer is released rather than freed here.
    tag.addFrame(frame.release());
}

void setLinkFrame(TagLib::ID3v2::Tag& tag, const QString& url) {
    tag.removeFrames("WXXX");
    if (url.isEmpty()) return;
    auto frame = std::make_unique<TagLib::ID3v2::UserUrlLinkFrame>();
    frame->setUrl(toTagLib(url));
    tag.addFrame(frame.release());
}

Id3v2Fields fieldsOf(const TagLib::ID3v2::Tag& tag) {
    Id3v2Fields f;
    f.title = frameText(tag, "TIT2");
    f.artist = frameText(tag, "TPE1");
    f.album = frameText(tag, "TALB");
    f.year = frameText(tag, "TDRC");
    if (f.year.isEmpty()) f.year = frameText(tag, "TYER");
    f.comment = fromTagLib(tag.comment());
    f.track = frameText(tag, "TRCK");
    f.genre = frameText(tag, "TCON");
    f.composer = frameText(tag, "TCOM");
    f.originalArtist = frameText(tag, "TOPE");
    f.copyright = frameText(tag, "TCOP");
    f.link = linkText(tag);
    f.encoder = frameText(tag, "TENC");
    return f;
}

void applyFields(TagLib::ID3v2::Tag& tag, const Id3v2Fields& f) {
    setTextFrame(tag, "TIT2", f.title);
    setTextFrame(tag, "TPE1", f.artist);
    setTextFrame(tag, "TALB", f.album);
    // A TYER left behind would be read back by fieldsOf once the user clears the year.
    tag.removeFrames("TYER");
    setTextFrame(tag, "TDRC", f.year);
    tag.setComment(toTagLib(f.comment));
    setTextFrame(tag, "TRCK", f.track);
    setTextFrame(tag, "TCON", f.genre);
    setTextFrame(tag, "TCOM", f.composer);
    setTextFrame(tag, "TOPE", f.originalArtist);
    setTextFrame(tag, "TCOP", f.copyright);
    setLinkFrame(tag, f.link);
    setTextFrame(tag, "TENC", f.encoder);
}

// Sync-safe numbers carry seven bits a byte: 00 00 02 01 is 2 * 128 + 1 = 257, but 513 when read
// plainly.
quint32 bigEndian(QByteArrayView bytes, bool syncSafe) {
    quint32 n = 0;
    for (const char c : bytes) n = syncSafe ? (n << 7) | (quint8(c) & 0x7F) : (n << 8) | quint8(c);
    return n;
}

QString decodeText(QByteArrayView body) {
    if (body.isEmpty()) return {};
    const QByteArrayView text = body.sliced(1);
    QString decoded;
    switch (body.front()) {
    case 0: decoded = QString::fromLatin1(text); break;
    case 1: decoded = QStringDecoder(QStringDecoder::Utf16, QStringDecoder::Flag::Stateless)(text); break;
    case 2: decoded = QStringDecoder(QStringDecoder::Utf16BE)(text); break;
    default: decoded = QString::fromUtf8(text); break;
    }
    while (decoded.endsWith(QChar(0))) decoded.chop(1);
    // Terminators are gone by now, so the NULs left separate values: "Rock", NUL, "Pop" becomes
    // "Rock Pop".
    return decoded.replace(QChar(0), QLatin1Char(' '));
}

// Whether the file begins with an ID3v2 header. Only then is it handed to the tag library,
// whose search for a tag walks a file without one (a WAV, a file of zeros) to its end.
bool beginsWithId3v2(MpegBytes& bytes) {
    return LeadingId3v2Size(bytes.at(0, HeaderSize)) > 0;
}

// The genre frame's text as stored. The tag library rewrites genres such as "(17)Rock" into
// their names when it reads them, which would hide what was written; nullopt where the frame
// cannot be read plainly (unsynchronised, compressed or encrypted), and the library's reading
// stands.
std::optional<QString> storedGenre(MpegBytes& bytes) {
    const QByteArray head = bytes.at(0, HeaderSize).toByteArray();
    if (LeadingId3v2Size(head) == 0) return std::nullopt;
    // The size in the header leaves out the header's own ten bytes, hence the copy from there on.
    // The check above has made sure that all ten are present.
    const QByteArray tag =
        head + CopyBytes(bytes, HeaderSize, bigEndian(QByteArrayView(head).sliced(6, 4), true));
    const int version = quint8(tag[3]);
    const quint8 flags = quint8(tag[5]);
    if (flags & 0x80) return std::nullopt; // whole-tag unsynchronisation
    const bool v22 = version == 2;
    const qsizetype frameHeader = v22 ? 6 : 10;
    qsizetype at = HeaderSize;
    // The extended header's size counts its own four bytes in v2.4 but not in v2.3, where a stored
    // 6 means skipping 10.
    if (!v22 && (flags & 0x40) && tag.size() >= at + 4)
        at += version == 4 ? bigEndian(QByteArrayView(tag).sliced(at, 4), true)
                           : 4 + bigEndian(QByteArrayView(tag).sliced(at, 4), false);
    while (at + frameHeader <= tag.size()) {
        const QByteArrayView header = QByteArrayView(tag).sliced(at, frameHeader);
        if (header.front() == '\0') break; // padding
        const QByteArrayView id = header.first(v22 ? 3 : 4);
        // Frame sizes are sync-safe only in v2.4; reading them the wrong way would lose the place
        // of the next frame from 128 bytes up.
        const quint32 length = v22 ? bigEndian(header.sliced(3, 3), false)
                                   : bigEndian(header.sliced(4, 4), version == 4);
        // A frame said to run past the tag ends the search, which also keeps the slice below
        // within bounds. The subtraction cannot go negative, as the loop condition has made room
        // for the frame header.
        if (length > quint32(tag.size() - at - frameHeader)) break;
        if (id == "TCON" || (v22 && id == "TCO")) {
            const quint8 formatFlags = v22 ? 0 : quint8(header[9]);
            // The versions keep these flags in different bits: the low four in v2.4, the top three
            // in v2.3.
            const quint8 unreadable = version == 4 ? 0x0F : 0xE0;
            if (formatFlags & unreadable) return std::nullopt;
            return decodeText(QByteArrayView(tag).sliced(at + frameHeader, length));
        }
        // Moves on by at least the frame header, so even frames of length 0 cannot stall the loop.
        at += frameHeader + length;
    }
    return std::nullopt;
}

QByteArray toQByteArray(const TagLib::ByteVector& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

std::optional<Id3v2Read> ReadId3v2(const QString& path) {
    QFile file;
    if (!OpenUserFile(file, path)) return std::nullopt;
    MpegFileBytes bytes(file);
    return ReadId3v2(bytes);
}

std::optional<Id3v2Read> ReadId3v2(MpegBytes& bytes) {
    if (!beginsWithId3v2(bytes)) return std::nullopt;
    SongBytesStream stream(bytes);
    // The last argument tells TagLib not to measure the audio, which is not needed for the tag.
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isValid() || !file.hasID3v2Tag()) return std::nullopt;
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    Id3v2Read read{fieldsOf(*tag), static_cast<int>(tag->header()->majorVersion())};
    if (const auto genre = storedGenre(bytes)) read.fields.genre = *genre;
    return read;
}

qint64 Id3v2TagSize(QByteArrayView header) {
    if (header.size() < HeaderSize || !header.startsWith("ID3")) return 0;
    const auto b = [&](int i) { return static_cast<unsigned char>(header[i]); };
    // No valid header has FF in its version or a high bit set in its size, so "ID3" met by chance
    // in other data is mostly turned away.
    if (b(3) == 0xFF || b(4) == 0xFF || ((b(6) | b(7) | b(8) | b(9)) & 0x80)) return 0;
    const qint64 body = (qint64(b(6)) << 21) | (b(7) << 14) | (b(8) << 7) | b(9);
    const bool footer = b(3) == 4 && (b(5) & 0x10);
    // A size of 00 00 02 01 gives 10 + 257 = 267 bytes, or 277 with the footer v2.4 may add.
    return HeaderSize + body + (footer ? HeaderSize : 0);
}

qint64 LeadingId3v2Size(QByteArrayView data) {
    return std::min<qint64>(data.size(), Id3v2TagSize(data));
}

QByteArray RenderId3v2(const QString& path, const Id3v2Fields& fields) {
    // Declared in order of dependence, so that destruction runs from the TagLib file back to the
    // open file. The optionals stay empty for a file that does not open or has no leading tag.
    QFile open;
    std::optional<MpegFileBytes> bytes;
    if (OpenUserFile(open, path)) bytes.emplace(open);
    const bool leading = bytes && beginsWithId3v2(*bytes);
    std::optional<SongBytesStream> stream;
    std::optional<TagLib::MPEG::File> file;
    if (leading) {
        stream.emplace(*bytes);
        file.emplace(&*stream, TagLib::ID3v2::FrameFactory::instance(), false);
    }
    const bool present = leading && file->isValid() && file->hasID3v2Tag();
    TagLib::ID3v2::Tag scratch;
    // Refers into the TagLib file or to the scratch tag, without a copy; the changes stay in
    // memory, since nothing here saves the file.
    TagLib::ID3v2::Tag& tag = present ? *file->ID3v2Tag() : scratch;
    const bool version4 = present && tag.header()->majorVersion() == 4;
    applyFields(tag, fields);
    return toQByteArray(tag.render(version4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3));
}

} // namespace canterel::platform::tags
