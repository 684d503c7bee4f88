// lyrics FILE: where the song's lyrics come from, then one line per syllable:
// INDEX<TAB>TIME<TAB>LINEEND<TAB>TEXT, TIME in seconds with 3 decimals, LINEEND 1 or 0, tabs and
// line breaks of TEXT written as \t and \n. A MIDI song the player refuses is refused with the
// reader's reason on stderr and exit code 1, and so is a file whose name on disk is not UTF-8;
// a lyrics file too large to read (the song itself, or the one beside it) ends with its reason on
// stderr and exit code 1 after the lyrics found.
#include "ForeignNamedFile.h"
#include "LoadSongAndGraphs.h"
#include "OneLineText.h"
#include "ui/Forms.h"
#include "engine/PlaybackState.h"
#include "lyrics/HeldLyricsRefusals.h"
#include "lyrics/IsMidiFile.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsSearch.h"
#include "midi/MidiLyricsSearch.h"
#include "engine/MidiPlayer.h"
#include "engine/MP3Class.h"
#include "lyrics/MidiSongData.h"

#include <QStringList>
#include <QTextStream>

namespace canterel::tool {

int cmdLyrics(const QStringList& args) {
    QTextStream out(stdout);
    if (args.size() != 1) {
        QTextStream(stderr) << "usage: canterel-tool lyrics FILE\n";
        return 2;
    }
    const QString& path = args.first();
    if (RefusedForeignName(path)) return 1;
    const HeldMidiFile held(path); // a MIDI song is read once for all its readers
    const HeldLyricsRefusals refused; // told on stderr at the end, not as a printed box
    LoadSongAndGraphs(path);
    // A MIDI song the player refuses (damaged, or past the size and event limits) is refused
    // here too, for the reason the reader gives.
    if (IsMidiFile(path) && CurrentTag->MidiDamaged()) {
        QTextStream(stderr) << "cannot read " << path << ": "
                            << CurrentTag->MidiFault() << '\n';
        return 1;
    }
    // A MIDI song goes through the MIDI player's search, which ends with its lyric events.
    const QString source =
        IsMidiFile(path) ? SearchMidiLyrics(UseMidiPlayer().Song(), path, LyricDisplayOn).sourceName()
                         : LyricsSourceName(FindLyrics(path));
    out << "source: " << source << '\n';
    for (int i = 1; i <= Syllables.UpperBound(); ++i) {
        const Syllable& s = Syllables[i];
        out << i << '\t' << QString::number(s.Time, 'f', 3) << '\t' << (s.LineEnd ? 1 : 0) << '\t'
            << OneLineText(s.Text) << '\n';
    }
    out.flush();
    for (const QString& refusal : refused.Refusals())
        QTextStream(stderr) << "cannot read " << refusal << '\n';
    return refused.Refusals().isEmpty() ? 0 : 1;
}

} // namespace canterel::tool
