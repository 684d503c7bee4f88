#include "platform/tags/Id3v2Tag.h"

#include <QFile>
#include <memory>
#include <taglib/id3v2frame.h>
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

void setTextFrame(TagLib::ID3v2::Tag& tag, const char* id, const QString& text) {
    tag.removeFrames(id);
    if (text.isEmpty()) return;
    const bool latin1 = QString::fromLatin1(text.toLatin1()) == text;
    auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(
        TagLib::ByteVector(id), latin1 ? TagLib::String::Latin1 : TagLib::String::UTF8);
    frame->setText(toTagLib(text));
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

QByteArray toQByteArray(const TagLib::ByteVector& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

std::optional<Id3v2Read> ReadId3v2(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    TagLib::MPEG::File file(name.constData(), false);
    if (!file.isValid() || !file.hasID3v2Tag()) return std::nullopt;
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    return Id3v2Read{fieldsOf(*tag), static_cast<int>(tag->header()->majorVersion())};
}

qint64 LeadingId3v2Size(QByteArrayView data) {
    if (data.size() < HeaderSize || !data.startsWith("ID3")) return 0;
    const auto b = [&](int i) { return static_cast<unsigned char>(data[i]); };
    if (b(3) == 0xFF || b(4) == 0xFF || ((b(6) | b(7) | b(8) | b(9)) & 0x80)) return 0;
    const qint64 body = (qint64(b(6)) << 21) | (b(7) << 14) | (b(8) << 7) | b(9);
    const bool footer = b(3) == 4 && (b(5) & 0x10);
    return std::min<qint64>(data.size(), HeaderSize + body + (footer ? HeaderSize : 0));
}

QByteArray RenderId3v2(const QString& path, const Id3v2Fields& fields) {
    const QByteArray name = QFile::encodeName(path);
    TagLib::MPEG::File file(name.constData(), false);
    const bool present = file.isValid() && file.hasID3v2Tag();
    TagLib::ID3v2::Tag scratch;
    TagLib::ID3v2::Tag& tag = present ? *file.ID3v2Tag() : scratch;
    const bool version4 = present && tag.header()->majorVersion() == 4;
    applyFields(tag, fields);
    return toQByteArray(tag.render(version4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3));
}

} // namespace canterel::platform::tags
