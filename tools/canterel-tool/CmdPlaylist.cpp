// playlist FILE [--write OUT.m3u]: the entries of a playlist file as the playlist reads them,
// one a line: path, text and seconds (-1 for an unknown length), separated by tabs. With
// --write, the entries are written to OUT.m3u by the playlist's own writer.
#include "playlist/PlaylistFiles.h"

#include <QStringList>
#include <QTextStream>

namespace canterel::tool {

int cmdPlaylist(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList rest = args;
    QString output;
    const qsizetype write = rest.indexOf(QStringLiteral("--write"));
    if (write >= 0 && write + 1 < rest.size()) {
        output = rest.at(write + 1);
        rest.remove(write, 2);
    }
    if (rest.size() != 1 || (write >= 0 && output.isEmpty())) {
        err << "usage: canterel-tool playlist FILE [--write OUT.m3u]\n";
        return 2;
    }
    QString why;
    const std::optional<QByteArray> bytes = ReadPlaylistBytes(rest.first(), &why);
    if (!bytes) {
        err << "canterel-tool: cannot read " << why << '\n';
        return 1;
    }
    const PlaylistEntries entries = ReadPlaylist(rest.first(), *bytes);
    for (const PlaylistEntry& entry : entries)
        out << entry.path << '\t' << entry.text << '\t'
            << (entry.time.isEmpty() ? QStringLiteral("-1") : TimeToSeconds(entry.time)) << '\n';
    if (output.isEmpty()) return 0;
    if (const platform::FileWriteResult written = WriteM3u(output, entries); !written.ok) {
        err << "canterel-tool: cannot write " << written.error << '\n';
        return 1;
    }
    return 0;
}

} // namespace canterel::tool
