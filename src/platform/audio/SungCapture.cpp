/*
 * Stands in for a microphone by computing captured frames from a clock and writing them to the
 * capture ring. Either a thread of its own asks for the frames due by real time, or the caller
 * drives it through step with the heard frame; both end in captureUpTo, which fills blocks, stamps
 * each with its heard frame and then notifies the owner. The sound comes from a WAV file loaded
 * whole beforehand, looked up by song time, so song time decides what is sung and not the order of
 * reading.
 */
#include "platform/audio/AudioEngine.h"
#include "platform/audio/CaptureInput.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SndfileLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace canterel::platform::audio {

namespace {

using Clock = std::chrono::steady_clock;

// A WAV file held whole as 16-bit samples, read at any time by linear interpolation.
class SungFile {
public:
    // `error` must arrive empty, because its being empty at the end is what counts as success. The
    // checks form one chain, so the first that fails gives the message, and the file is closed
    // whichever way they go.
    bool load(const QString& path, QString& error) {
        const Sndfile* library = OpenSndfile(&error);
        if (!library) {
            error = QStringLiteral("%1: %2").arg(path, error);
            return false;
        }
        SF_INFO info{};
        SNDFILE* file = library->sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        if (!file) {
            // There is no handle after a failed open, so the reason is asked for with a null one.
            error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(library->sf_strerror(nullptr)));
            return false;
        }
        const int subtype = info.format & SF_FORMAT_SUBMASK;
        if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV || subtype != SF_FORMAT_PCM_16)
            error = QStringLiteral("%1: not a 16-bit PCM WAV file").arg(path);
        else if (info.channels != 1 && info.channels != 2)
            error = QStringLiteral("%1: %2 channels; only mono and stereo can be sung")
                        .arg(path)
                        .arg(info.channels);
        else if (info.samplerate <= 0 || info.frames <= 0)
            error = QStringLiteral("%1: holds no sound").arg(path);
        if (error.isEmpty()) {
            rate_ = info.samplerate;
            channels_ = info.channels;
            samples_.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(channels_));
            // The count actually read, which may be lower than the header's, is the limit at()
            // works with.
            frames_ = library->sf_readf_short(file, samples_.data(), info.frames);
        }
        library->sf_close(file);
        return error.isEmpty();
    }

    // Channel `c` of a capture of `channels` channels at `seconds` of the file.
    qint16 at(double seconds, int c, int channels) const {
        const double position = seconds * rate_;
        // The negated test turns NaN into silence as well. The last frame is left out because
        // interpolation also needs frame i + 1. At 44100 Hz, 0.00005 s is position 2.205: 0.795 of
        // frame 2 plus 0.205 of frame 3.
        if (!(position >= 0) || position >= static_cast<double>(frames_ - 1)) return 0;
        const auto i = static_cast<qint64>(position);
        const double f = position - static_cast<double>(i);
        return static_cast<qint16>(std::lround(value(i, c, channels) * (1 - f) +
                                               value(i + 1, c, channels) * f));
    }

private:
    double value(qint64 frame, int c, int channels) const {
        const qint16* p = samples_.data() + frame * channels_;
        // A mono file gives its one sample to every channel asked for; with equal counts each
        // channel takes its own.
        if (channels_ == channels || channels_ == 1) return p[channels_ == 1 ? 0 : c];
        return (p[0] + p[1]) / 2.0; // stereo file, mono capture
    }

    int rate_ = 0;
    int channels_ = 0;
    qint64 frames_ = 0;
    std::vector<qint16> samples_;
};

// The frames of a singer who is never late: frame k was sung at heard frame
// start + k x (OutputRate / rate) and is handed over `inLatency` later. Its sound is silence, or
// the file's frame at the song time heard when it was sung.
class SungCapture final : public CaptureInput {
public:
    SungCapture(const CaptureSource& source, std::unique_ptr<SungFile> file, int rate,
                int channels, qint64 heardNow, CaptureRing& ring, Handed handed)
        : rate_(rate), channels_(channels), inLatency_(source.inLatency),
          songTime_(source.songTime), file_(std::move(file)), ring_(ring),
          handed_(std::move(handed)), start_(static_cast<double>(heardNow)),
          step_(static_cast<double>(OutputRate) / rate),
          block_(static_cast<size_t>(BlockFrames * channels)) {}

    // A stepped capture never started a thread and has nothing to join. Otherwise the thread is
    // stopped and joined here, while the members it uses still exist.
    ~SungCapture() override {
        if (!thread_.joinable()) return;
        {
            std::lock_guard guard(lock_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void runInRealTime() {
        thread_ = std::thread([this] { run(); });
    }

    double latency() const override { return inLatency_; }

    // Works out the newest frame whose sung moment plus the latency has been reached; the + 1
    // turns its index into an exclusive end. With step_ 2, no latency and heardNow 5 past start_,
    // due is 2.5 and frames 0, 1 and 2 go out. It takes no lock, so it is for a capture without
    // the thread.
    void step(qint64 heardNow) override {
        const double due = (static_cast<double>(heardNow) - inLatency_ * OutputRate - start_) / step_;
        captureUpTo(static_cast<qint64>(std::floor(due)) + 1);
    }

private:
    static constexpr int BlockFrames = 512;

    void run() {
        const Clock::time_point begin = Clock::now();
        std::unique_lock guard(lock_);
        while (!wake_.wait_for(guard, std::chrono::milliseconds(2), [this] { return stop_; })) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
            // The end is computed from the begin time at each wake-up, so late wake-ups are caught
            // up and do not add up to drift. It is negative until the latency has passed, and then
            // nothing is handed over. The lock is held meanwhile, also during handed_, which
            // therefore must not destroy this capture.
            captureUpTo(static_cast<qint64>(std::floor((elapsed - inLatency_) * rate_)));
        }
    }

    // Hands over frames up to (not including) frame `end`.
    void captureUpTo(qint64 end) {
        bool handed = false;
        // An end at or below captured_ does nothing, so no frame is made twice. Going from 0 to
        // 1200 takes blocks of 512, 512 and 176.
        while (captured_ < end) {
            const int n = static_cast<int>(std::min<qint64>(end - captured_, BlockFrames));
            for (int k = 0; k < n; ++k)
                sing(captured_ + k, block_.data() + static_cast<size_t>(k) * channels_);
            const double heard = start_ + static_cast<double>(captured_) * step_;
            // The write stands left of the || so that it runs for every block, even once `handed`
            // is true. captured_ moves on by n whatever the ring accepted: frames it refuses are
            // not offered again, and later ones keep their right time.
            handed = ring_.write(block_.data(), n, heard, step_) > 0 || handed;
            captured_ += n;
        }
        if (handed) handed_();
    }

    void sing(qint64 frame, qint16* out) const {
        // Without a file or a song clock the time is -1, and a negative time, from songTime_ too,
        // means silence.
        const double song = file_ && songTime_ ? songTime_(start_ + static_cast<double>(frame) * step_)
                                               : -1;
        for (int c = 0; c < channels_; ++c)
            out[c] = song >= 0 ? file_->at(song, c, channels_) : 0;
    }

    const int rate_;
    const int channels_;
    const double inLatency_;
    const std::function<double(double)> songTime_;
    const std::unique_ptr<SungFile> file_;
    CaptureRing& ring_;
    Handed handed_;
    const double start_; // heard frame of frame 0
    const double step_;  // heard frames per captured frame
    std::vector<qint16> block_;
    qint64 captured_ = 0;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_; // last: it stops before the members it uses go
};

} // namespace

// Only the Wav choice loads a file, and a failed load returns null with the reason in `error`;
// other choices sing silence. When `stepped` is set no thread starts, and frames come only from
// calls to step.
std::unique_ptr<CaptureInput> OpenSungCapture(const CaptureSource& source, int rate, int channels,
                                              bool stepped, qint64 heardNow, CaptureRing& ring,
                                              CaptureInput::Handed handed, QString& error) {
    std::unique_ptr<SungFile> file;
    if (source.choice == CaptureChoice::Wav) {
        file = std::make_unique<SungFile>();
        if (!file->load(source.wavPath, error)) return nullptr;
    }
    auto capture = std::make_unique<SungCapture>(source, std::move(file), rate, channels, heardNow,
                                                 ring, std::move(handed));
    if (!stepped) capture->runInRealTime();
    return capture;
}

} // namespace canterel::platform::audio
