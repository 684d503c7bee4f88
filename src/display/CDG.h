#pragma once

#include "display/CdgPacketFile.h"
#include "display/CdgScreen.h"
#include "display/CdgScreenPicture.h"

#include <QString>
#include <QWidget>

namespace canterel {

// True from the CD+G window's load until the end of the next load of a CD+G file; the player's
// full-screen button leaves the CD+G window alone meanwhile.
extern bool CdgWindowOpen;

// The CD+G window: plays the graphics file that lies beside a song in time with its audio.
class CDG : public QWidget {
    Q_OBJECT
public:
    explicit CDG(QWidget* parent = nullptr);
    ~CDG() override;

    // Reads the graphics file whole and shows the window in place of the karaoke window, ready
    // to replay from the start. False only for an empty name; a file that cannot be read is
    // reported and still answers true.
    bool LoadCDG(const QString& file);
    // Starts or resumes the replay: the song's streams start with it.
    void PlayCDG();
    // The replay holds at the next packet; the next PlayCDG goes on from there.
    void PauseCDG();
    // Leaves CD+G mode: packets dropped, screen cleared, window hidden.
    void StopCDG();

    const QString& ReplayState() const { return replayState_; }
    std::int32_t CurrentPacket() const { return currentPacket_; }
    const CdgPacketFile& Packets() const { return file_; }
    // The black cover over the screen until the song's first border preset arrives.
    QWidget* bPic() const { return cover_; }

private:
    void placeCover();
    void setBusy(bool busy);

    CdgPacketFile file_;
    CdgScreenPicture picture_;
    CdgScreen screen_{picture_};
    QWidget* cover_;
    QString replayState_;
    std::int32_t currentPacket_ = 0;
};

} // namespace canterel
