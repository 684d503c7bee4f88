// playlist FILE [--write OUT.m3u]: the entries of a playlist file as the playlist reads them,
// one a line: path (a name's bytes that are not UTF-8 as U+FFFD, as the system's names read; the
// row keeps the bytes, and --write writes them), text and seconds (-1 for an unknown length),
// separated by tabs. Songs there
// under names that are not UTF-8 are named on stderr, as the playlist names them. With --write,
// the entries are written to OUT.m3u by the playlist's own writer; the rows it leaves out are
// named on stderr, each with why, and the exit code is then 1, as when nothing was written.
#include "platform/shell/ForeignNames.h"
#include "playlist/PlaylistFiles.h"

#include <QStringList>
#include <QTextStream>

namespace canterel::tool {
namespace {

QString LeftOutReason(LeftOutWhy why) {
    switch (why) {
    case LeftOutWhy::NoLength:
        return QStringLiteral("it has no length");
    case LeftOutWhy::NotAsItIs:
        return QStringLiteral("a playlist file cannot hold its text or path as it is");
    case LeftOutWhy::PastLimits:
        return QStringLiteral("the file would hold more than %1 bytes or %2 lines")
            .arg(MostPlaylistFileBytes)
            .arg(MostPlaylistLines);
    }
    return {};
}

// Writes the entries; false when the file was not written or rows were left out of it.
bool Write(const QString& output, const PlaylistEntries& entries, QTextStream& err) {
    const M3uWrite written = WriteM3u(output, entries);
    if (!written.result.ok) {
        err << "canterel-tool: cannot write " << written.result.error << '\n';
        return false;
    }
    for (const LeftOutRow& row : written.leftOut)
        err << "canterel-tool: row " << row.row + 1 << " not written to " << output << ": "
            << platform::ShownPath(entries[size_t(row.row)].path) << ": " << LeftOutReason(row.why)
            << '\n';
    return written.leftOut.empty();
}

} // namespace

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
    const std::optional<QByteArray> bytes = ReadListBytes(rest.first(), &why);
    // One parse reads the list and counts it as it would be written.
    const ListParse parse =
        bytes ? ParseList(rest.first(), *bytes, KindByName(rest.first())) : ListParse{};
    if (!bytes || !parse.why.isEmpty()) {
        err << "canterel-tool: cannot read " << (bytes ? parse.why : why) << '\n';
        return 1;
    }
    const PlaylistEntries& entries = parse.entries;
    for (const PlaylistEntry& entry : entries)
        out << platform::ShownPath(entry.path) << '\t' << entry.text << '\t'
            << (entry.time.isEmpty() ? QStringLiteral("-1") : TimeToSeconds(entry.time)) << '\n';
    out.flush();
    for (const QString& song : ForeignNamedSongs(entries))
        err << "canterel-tool: cannot open " << song << '\n';
    if (output.isEmpty()) return 0;
    return Write(output, entries, err) ? 0 : 1;
}

} // namespace canterel::tool
