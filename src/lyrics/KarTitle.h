#pragma once

#include <QByteArray>
#include <QString>
#include <array>

namespace canterel {

// Title and artist of a MIDI or KAR song: the texts of its first two "@T" text events, in
// proper case. Setting the file name reads the file; the other members only store values.
class MidiRead {
public:
    void setFilename(const QString& path);
    QString Filename() const { return filename_; }
    void setLength(double seconds) { length_ = seconds; }
    double Length() const { return length_; }
    void setTitle(const QString& title) { title_ = title; }
    QString Title() const { return title_; }
    void setArtist(const QString& artist) { artist_ = artist; }
    QString Artist() const { return artist_; }

private:
    void ParseKarTags();

    QString filename_;
    double length_ = 0.0;
    QString title_;
    QString artist_;
};

// The texts of the first "@T" text events of a file's bytes, in proper case, in the order
// found: three occurrences of "@T" from byte 20 on are looked at, and one that does not open a
// text event uses up its turn. Each text ends with its event and with the data.
std::array<QString, 3> KarTitleTexts(const QByteArray& data);

// Upper-cases the first letter of every word and lower-cases the others; words are separated
// by blanks, tabs, line and form feeds, carriage returns and NUL characters.
QString ProperCase(const QString& text);

} // namespace canterel
