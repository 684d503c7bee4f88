#pragma once

#include <QFile>
#include <QString>
#include <optional>

// The song's voice file: a 16-bit PCM WAV file as long as the song (or longer, where a take ran
// past its end) whose frames line up with the song's time, built take by take. A take is first
// written to a take file beside the voice file while it is sung; when it is kept, it is laid
// into the voice file at the song time where it began.
namespace canterel {

// The recording module's state, filled when a take starts.
extern QString RecordVoiceFile; // full path of the song's voice file
extern QString TakeFile;        // full path of the take file being (or last) written
extern qint16 RecordChannels;   // 1 mono, 2 stereo
extern qint32 RecordRate;       // Hz
extern double RecordStartTime;  // song seconds heard when the take's first frame was sung
extern double RecordSongLength; // seconds, of the song the take belongs to
extern double RecordTempo;      // song seconds per take second (1 at the song's own tempo)
// The values above as at start.
void ResetVoiceFileValues();

// The voice block in bytes: 0.1 s of mono sound, 0.2 s of stereo sound, whole frames. The
// recorder hands captured sound over in these (RecordBufferSize).
qint32 VoiceBlockSize(int channels, int rate);

// `path` followed by "/" unless it ends in one; "" gives "/".
QString AddSlash(const QString& path);

// Where a song's voice file lives: the song's folder with the "rec folder" setting, else the
// voice folder, then the song's display name and ".wav".
QString VoiceFileFor(const QString& songPath, const QString& displayName);

// The format and the sound of a 16-bit PCM WAV file, found by walking its chunks.
struct VoiceFormat {
    int channels = 0;
    int rate = 0;
    qint64 dataOffset = 0;
    qint64 dataBytes = 0; // whole frames, and no more than the file holds
};
// Nothing, with the reason, for a file that is not a mono or stereo 16-bit PCM WAV file.
std::optional<VoiceFormat> ReadVoiceFormat(const QString& path, QString& reason);

// Sets RecordVoiceFile for the open song (CurrentTag); when that file exists and is a voice file
// its channels and rate replace RecordChannels and RecordRate. False, with the reason, when the
// path would be the song itself.
bool GetVoiceFileName(QString& error);

// A new voice file: silence, the take at RecordStartTime, silence to the song's end.
bool WriteNew(QString& error);
// The take laid over the existing voice file at RecordStartTime; the file grows when the take
// runs past its end. A file that is not a voice file is refused and left as it is.
bool WriteOld(QString& error);

// The take file while it is written: a WAV file whose sizes are brought up to date every second,
// so that a crash leaves a playable file. Every write is checked.
class TakeWriter {
public:
    // Creates the file; false with the reason when it cannot be made.
    bool open(const QString& path, int channels, int rate, QString& error);
    bool isOpen() const { return file_.isOpen(); }
    // Appends frames; false with the reason when the disk took fewer bytes.
    bool append(const qint16* samples, qint64 count, QString& error);
    // Writes the final sizes and closes; false with the reason when that failed.
    bool finish(QString& error);
    qint64 dataBytes() const { return dataBytes_; }

private:
    bool writeSizes(QString& error);

    QFile file_;
    qint64 dataBytes_ = 0;
    qint64 bytesPerSecond_ = 0;
    qint64 sizesAt_ = 0; // data bytes when the sizes were last written
};

} // namespace canterel
