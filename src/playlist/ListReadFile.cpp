// A list file read: its bytes, and its entries in one parse that counts them as they are made.
#include "platform/shell/UserFile.h"
#include "platform/text/SizeText.h"
#include "playlist/LeastRow.h"
#include "playlist/ListCount.h"
#include "playlist/ListFileInfo.h"
#include "playlist/ListFormat.h"
#include "playlist/ListText.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace canterel {

namespace {

constexpr qint64 BlockBytes = qint64(1) << 20;

// The entries of a list's lines, taken one decoded line at a time, each counted as it is made.
class ListParser {
public:
    ListParser(const QString& path, const ListText& text, ListKind kind, const ListSteps& steps,
               bool tags, bool counted)
        : path_(path), folder_(QFileInfo(path).absolutePath()), text_(text), kind_(kind),
          steps_(steps), tags_(tags), counted_(counted), least_(folder_), saved_(folder_),
          list_(folder_), pls_(folder_) {}

    // Takes the next line of the text's body; false once the list is refused.
    bool Take(QByteArrayView bytes) {
        if (SurelyPasses(bytes)) return false;
        const QString line = text_.Line(bytes);
        if (!parse_.holdsM3u) parse_.holdsM3u = IsM3uLine(line);
        std::optional<PlaylistEntry> entry;
        switch (kind_) {
        case ListKind::SavedM3u:
            entry = saved_.Take(line);
            break;
        case ListKind::M3uList:
            entry = list_.Take(line);
            break;
        case ListKind::Pls:
            pls_.Take(line);
            break;
        }
        return !entry || Made(std::move(*entry));
    }

    // The list read to its end: a PLS's entries are whole now.
    void End() {
        if (kind_ != ListKind::Pls) return;
        PlaylistEntries entries = pls_.Entries();
        for (const PlaylistEntry& entry : entries)
            if (!Counted(entry)) return;
        ListFileInfo files;
        for (PlaylistEntry& entry : entries) {
            if (steps_.Stopped()) return Stop();
            if (tags_) files.Apply(entry);
            parse_.entries.push_back(std::move(entry));
            steps_.SongRead();
        }
    }

    void Stop() { parse_.whole = false; }

    ListParse Result() && {
        if (!parse_.why.isEmpty()) parse_.entries.clear();
        return std::move(parse_);
    }

private:
    // Whether the row an M3U path line completes surely takes the list past the limits, told from
    // the line's bytes before they are decoded; the list is then refused as its count would refuse
    // it. A PLS's rows are counted at its end, once they are whole.
    bool SurelyPasses(QByteArrayView line) {
        if (!counted_ || kind_ == ListKind::Pls || text_.PathStart(line) < 0) return false;
        const int names =
            kind_ == ListKind::SavedM3u ? saved_.NamesWritten() : list_.NamesWritten();
        CountAsWritten count = count_;
        if (count.AddLeast(least_.Bytes(line, names))) return false;
        parse_.why = count.Refusal(path_);
        return true;
    }

    bool Counted(const PlaylistEntry& entry) {
        if (!counted_ || count_.Add(entry)) return true;
        parse_.why = count_.Refusal(path_);
        return false;
    }

    // An M3U entry: counted as the list gives it, then its song's tags.
    bool Made(PlaylistEntry entry) {
        if (!Counted(entry)) return false;
        if (tags_ && kind_ == ListKind::M3uList) files_.Apply(entry);
        parse_.entries.push_back(std::move(entry));
        steps_.SongRead();
        return true;
    }

    QString path_;
    QString folder_;
    const ListText& text_;
    ListKind kind_;
    const ListSteps& steps_;
    bool tags_;
    bool counted_;
    LeastRow least_;
    CountAsWritten count_;
    ListFileInfo files_;
    SavedM3uLines saved_;
    M3uListLines list_;
    PlsLines pls_;
    ListParse parse_;
};

} // namespace

ListKind KindOf(const QString& path, QByteArrayView bytes) {
    if (IsM3uName(path)) return ListKind::M3uList;
    bool m3u = false;
    ForEachLine(bytes, [&m3u](QByteArrayView line) {
        const QByteArrayView trimmed = line.trimmed();
        m3u = trimmed.startsWith("#EXTINF") || trimmed.startsWith("#EXTM3U");
        return !m3u;
    });
    return m3u ? ListKind::SavedM3u : ListKind::Pls;
}

ListKind KindByName(const QString& path) {
    return IsM3uName(path) ? ListKind::M3uList : ListKind::Pls;
}

std::optional<QByteArray> ReadListBytes(const QString& path, QString* why, const ListSteps& steps) {
    QFile file;
    QString reason;
    if (!platform::OpenUserFile(file, path, &reason)) {
        if (why) *why = path + QStringLiteral(": ") + reason;
        return std::nullopt;
    }
    if (file.size() > MostPlaylistFileBytes) {
        if (why) {
            const platform::SizeOverLimit texts =
                platform::SizeTexts(file.size(), MostPlaylistFileBytes);
            *why = QStringLiteral("%1: it holds %2, more than any playlist (at most %3)")
                       .arg(path, texts.size, texts.limit);
        }
        return std::nullopt;
    }
    // Read a block at a time, each a moment's work, so that a stop is heard; a file that grows
    // while it is read is still read no further than the bound. Its room is taken at once: grown
    // block by block, it would be copied and held twice over.
    QByteArray bytes;
    bytes.reserve(file.size());
    while (bytes.size() < MostPlaylistFileBytes) {
        if (steps.Stopped()) return std::nullopt;
        const QByteArray block =
            file.read(std::min(MostPlaylistFileBytes - bytes.size(), BlockBytes));
        if (block.isEmpty()) break;
        bytes += block;
    }
    if (file.error() != QFileDevice::NoError) {
        if (why) *why = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    return bytes;
}

ListParse ParseList(const QString& path, QByteArrayView bytes, ListKind kind,
                    const ListSteps& steps, bool tags) {
    ListParse stopped;
    stopped.whole = false;
    // Counted before a line is decoded: each costs its work however short it is.
    const qsizetype lines = LinesOf(bytes, steps);
    if (lines < 0) return stopped;
    if (lines > MostListFileLines) return {{}, TooManyLines(path), true, false};
    const ListText text(bytes, IsM3u8(path), QFileInfo(path).absolutePath(), kind == ListKind::Pls,
                        steps.stopped);
    if (steps.Stopped()) return stopped;
    ListParser parser(path, text, kind, steps, tags, !SurelyFits(bytes, lines, path));
    bool refused = false;
    ForEachLine(text.Body(), [&](QByteArrayView line) {
        if (steps.Stopped()) {
            parser.Stop();
            return false;
        }
        refused = !parser.Take(line);
        return !refused;
    });
    if (!refused && !steps.Stopped()) parser.End();
    if (steps.Stopped()) parser.Stop();
    return std::move(parser).Result();
}

std::optional<QByteArray> ReadPlaylistBytes(const QString& path, QString* why) {
    std::optional<QByteArray> bytes = ReadListBytes(path, why);
    if (!bytes) return std::nullopt;
    const ListParse parse = ParseList(path, *bytes, KindOf(path, *bytes), {}, false);
    if (parse.why.isEmpty()) return bytes;
    if (why) *why = parse.why;
    return std::nullopt;
}

PlaylistEntries ReadPlaylist(const QString& path, const QByteArray& bytes,
                             const std::function<bool()>& stopped) {
    const QString folder = QFileInfo(path).absolutePath();
    const bool m3u = IsM3uName(path);
    const QStringList lines = PlaylistLines(bytes, IsM3u8(path), folder, !m3u);
    if (m3u) return ReadM3uList(lines, folder, stopped);
    return ReadPls(lines, folder, stopped);
}

PlaylistEntries ReadPlaylistFile(const QString& path, QString* why) {
    const std::optional<QByteArray> bytes = ReadListBytes(path, why);
    if (!bytes) return {};
    ListParse parse = ParseList(path, *bytes, KindByName(path));
    if (why && !parse.why.isEmpty()) *why = parse.why;
    return std::move(parse.entries);
}

} // namespace canterel
