#pragma once

#include "midi/MidiSettingsBlock.h"
#include "platform/midi/SmfFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>

namespace canterel {

// The MIDI player's record of one channel.
struct MidiChannelSettings {
    // Whether the channel's own instrument, volume and balance are sent when playback starts
    // (and kept for the rest of the song).
    bool SendInstrument = false;
    bool SendVolume = false;
    bool SendBalance = false;
    qint16 Instrument = 0; // 0 to 127
    qint16 Absent = -1;    // -1: the song plays no note on the channel; else the channel + 1
    qint16 Volume = 0;     // 0 to 128
    qint16 Balance = 64;   // 0 to 128, 64 the centre

    bool absent() const { return Absent == -1; }
};

inline constexpr int MidiChannelCount = 16;

// The MIDI or KAR song the MIDI player has open: the file's bytes, its tempo, its channel values
// and the lyrics of its text events (into MidiSyllables). A plain model with no window: the MIDI
// player (MidiPlayer) owns one and forwards its own names to it. Every file it reads is named in
// the call.
class MidiSong {
public:
    // Reads a MIDI file (or, when it is missing or shorter than 1000 bytes, `songPath`, the song
    // it stands for) into MidiFileData, takes its tempo, reads the lyric track's texts when the
    // file has format 1 and no lyrics were found, then takes the channel defaults. False when
    // the file could not be read or its header or tempo cannot give a tick length.
    bool ReadFile(const QString& path, const QString& songPath);
    // Reads the single-track converter's output like ReadFile, whatever its format; an output
    // shorter than 1000 bytes is deleted and ignored.
    void Read0(const QString& path);
    // MidiSyllables := the syllables of the text events of one track's data bytes.
    void GetWords(QByteArrayView trackData);
    // Syllables and MidiSyllables empty, SongTitle "".
    void ResetMain();
    // MidiSyllables empty, SongTitle "".
    void ResetLyrics();
    // MidiSyllables := the lyrics of a single-track copy of `songPath` made by the converter, or
    // failing that those of the extractor.
    void GetMidi0(const QString& songPath);
    // The channel records and file defaults from the bytes of MidiFileData (the window shows
    // them on its strips).
    void ReadChannelDefaults();
    // The channel records' instrument, volume and balance back to zero, zero and the centre.
    void ClearChannelValues();

    // How many song files the model has read and parsed since it was made: one per open.
    int FileReads() const { return fileReads_; }

    bool LyricsFound = false; // the text lyrics search found lyrics for the song being opened
    // The MIDI data of the file being read (before any settings block); empty again once the
    // read ends.
    QByteArray MidiFileData;
    // Our parse of the song ReadFile read, the one the player plays; none when it could not be
    // parsed. The converter's copy (Read0) leaves it alone.
    std::optional<platform::midi::SmfFile> SongFile;
    float TempoBpm = 120.0f; // from the file's first tempo, two decimals
    double MsPerTick = 0.0;  // milliseconds per tick at that tempo
    std::array<MidiChannelSettings, MidiChannelCount> ChannelSettings{};
    // The channel values found in the song file; the restore command returns the channels to
    // them.
    std::array<ChannelSetting, MidiChannelCount> SongChannelDefaults{};

private:
    enum class SongRead { Read, Unreadable, NoTickLength };
    SongRead readSong(const QString& path);
    // The chosen track: its data, a view of MidiFileData, and its events in our parse of the
    // file (parsed_) when that walked the same bytes; null then otherwise.
    struct LyricTrack {
        QByteArrayView data;
        const std::vector<platform::midi::SmfEvent>* events = nullptr;
    };
    LyricTrack chooseLyricTrack() const;
    // GetWords of the chosen track, on its parsed events when it has them.
    void readWords(const LyricTrack& track);
    // GetWords of a track's events.
    void takeWords(const std::vector<platform::midi::SmfEvent>& events);

    int fileFormat_ = 0;
    int fileTracks_ = 0;
    int fileReads_ = 0;

    // Tick times of the file read last, for its lyric texts.
    platform::midi::TempoMap lyricTempo_;
    std::optional<platform::midi::SmfFile> parsed_; // of the file read last
};

} // namespace canterel
