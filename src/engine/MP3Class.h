#pragma once

#include "lyrics/SongTitleText.h"
#include "platform/tags/Id3v2Tag.h"
#include "platform/tags/MpegFrames.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace canterel {

// The nineteen texts a tag save takes, in the order the information window passes them.
struct Id3TagTexts {
    QString title1, artist1, album1, year1, comment1, genre1, track1;
    QString title2, artist2, album2, year2, comment2, genre2, track2;
    QString composer, originalArtist, copyright, link, encoder;
};

// What one media file is (MIDI, WAV, MP3 or other), how long it plays, and its title, artist
// and tags. Keeps no file open between calls.
class MP3Class {
public:
    QString BaseName() const { return displayName_; }
    bool ID3v1Exist() const { return id3v1Exists_; }
    bool ID3v2Exist() const { return id3v2Exists_; }
    QString MPEGInfo() const { return mpegInfo_; }

    // Back to the state of a new object; the path stays.
    void ZeroValues();

    QString Filename() const { return path_; }
    // Starts over from the reset state; does not read the file.
    void setFilename(const QString& path);

    QString format() const { return kind_; }
    double Length() const { return length_; }
    // A length set is the song's own, no longer an estimate.
    void setLength(double seconds) {
        length_ = seconds;
        lengthEstimated_ = false;
    }
    // Whether Length() was estimated from part of a long MP3 (its playing stream measures it).
    bool LengthEstimated() const { return lengthEstimated_; }
    // A file whose header says MIDI but whose data cannot be read: nothing in it can play.
    bool MidiDamaged() const { return midiDamaged_; }
    // Why the MIDI data cannot be read, as the reader found it; "" when it can.
    QString MidiFault() const { return midiFault_; }
    qint32 samplerate() const { return sampleRate_; }
    qint16 Bitrate() const { return bitrate_; }
    int Channels() const { return channels_; }

    // The merged title; the file's name without folder and extension when it is blank.
    QString Title() const;
    // The title as the tags give it; empty when they hold none.
    QString TagTitle() const { return CutSp(title_).trimmed().isEmpty() ? QString() : CutSp(title_); }
    QString Artist() const { return CutSp(artist_); }
    // The names the song's title line falls back to.
    SongTagNames TagNames() const { return {Artist(), Title(), BaseName()}; }

    QString Title1() const { return CutSp(title1_); }
    QString Artist1() const { return CutSp(artist1_); }
    QString Album1() const { return CutSp(album1_); }
    QString Year1() const { return CutSp(year1_); }
    QString Comment1() const { return CutSp(comment1_); }
    QString Track1() const { return track1_; }
    QString Genre1() const { return CutSp(genre1_); }

    QString Title2() const { return CutSp(v2_.title); }
    QString Artist2() const { return CutSp(v2_.artist); }
    QString Album2() const { return CutSp(v2_.album); }
    QString Year2() const { return CutSp(v2_.year); }
    QString Comment2() const { return CutSp(v2_.comment); }
    QString Track2() const { return v2_.track; }
    QString Genre2() const { return CutSp(v2_.genre); }
    QString Composer() const { return CutSp(v2_.composer); }
    QString Copyright() const { return CutSp(v2_.copyright); }
    QString url() const { return CutSp(v2_.link); }
    QString Encoded() const { return CutSp(v2_.encoder); }
    QString OriginalArtist() const { return CutSp(v2_.originalArtist); }

    // Kind, length, sample and bit rate, title and artist. True when the kind was recognised
    // and the length measured.
    bool ReadFile();
    // Every tag field, and the MPEG text of an MP3 file.
    void ReadTag();

    // Removes blanks from the end, then NUL, CR and LF characters.
    static QString CutSp(const QString& text);

    // Tag writing (TagWriting.cpp).
    QString RemoveBaseTag();
    void SaveBaseTag(const QString& tag);
    qint16 SaveId3Tag(const Id3TagTexts& texts);
    // Why the last SaveId3Tag left the file as it was ("<path>: <why>"); empty after one that
    // wrote it.
    QString SaveError() const { return saveError_; }

private:
    // Each reads the song through the file its caller opened, or that file's bytes.
    void readMidi(QFile& file, QByteArrayView start);
    void readTitlesFromTags(platform::tags::MpegBytes& bytes);
    void buildMpegInfo(platform::tags::MpegBytes& bytes);

    QString path_;
    QString kind_;
    double length_ = -1.0;
    bool lengthEstimated_ = false;
    bool midiDamaged_ = false;
    QString midiFault_;
    QString displayName_;
    qint16 bitrate_ = 0;
    qint32 sampleRate_ = 0;
    int channels_ = 0;
    QString title_, artist_;
    QString title1_, artist1_, album1_, year1_, comment1_, genre1_;
    QString track1_ = QStringLiteral("0");
    platform::tags::Id3v2Fields v2_;
    bool id3v1Exists_ = false;
    bool id3v2Exists_ = false;
    QString mpegInfo_;
    // The ID3v1 tag taken off by RemoveBaseTag, put back unchanged by SaveBaseTag.
    QByteArray removedId3v1_;
    QString saveError_;
};

// The information object of the open song; absent between songs.
extern std::unique_ptr<MP3Class> CurrentTag;

} // namespace canterel
