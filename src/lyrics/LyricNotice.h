#pragma once

namespace canterel {

// True while the karaoke window is loaded and meant to be shown; the lyrics readers tell the
// window of new lyrics only then.
extern bool LyricWindowShown;

// The karaoke window as the lyrics readers reach it: a plain interface, so that no reader
// includes a window. The window puts itself in place while it exists.
class KaraokeNotice {
public:
    virtual ~KaraokeNotice() = default;
    virtual void FitLyrics() = 0;
    virtual void ChangeLyrics() = 0;
};

// The window puts itself in place when it is made and takes itself away when it goes; taking
// away a window that is not in place changes nothing.
void PutKaraokeWindow(KaraokeNotice* window);
void TakeAwayKaraokeWindow(KaraokeNotice* window);

// Whether the karaoke window exists.
bool KaraokeWindowLoaded();

// Tells the karaoke window (when it exists) of new lyrics: refits its font when the setting
// asks for it, then makes the new lyrics and display settings take effect. While a
// HeldKaraokeNotice lives only the font is refitted: its holder tells the window itself.
void TellKaraokeWindow();

// For a song's open that reads its lyrics in several steps and tells the window once at its
// end: the readers' own notices wait while it lives.
class HeldKaraokeNotice {
public:
    HeldKaraokeNotice();
    ~HeldKaraokeNotice();
    HeldKaraokeNotice(const HeldKaraokeNotice&) = delete;
    HeldKaraokeNotice& operator=(const HeldKaraokeNotice&) = delete;

private:
    bool previous_;
};

// The end of every reader's load but the lyrics block's: the song's title line and the widest
// line are found afresh, and the karaoke window is told when it is shown.
void FinishLyricsLoad();

} // namespace canterel
