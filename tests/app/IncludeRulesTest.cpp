// The rooms of src/ stay apart: the platform layers include nothing above them; the code below the
// windows (helpers, settings, the lyrics, CD+G and MIDI models, the playback core) includes only the
// layers below it and no window header, neither itself nor through the headers it includes: the
// playback core tells the windows through notices and signals they connect to. The libraries link
// the same way (src/CMakeLists.txt). The rules are read from the #include lines, so a break names
// the file and line that made it, and the chain of headers that led to the window.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// The layers below the windows, every file of their folders, from the bottom up as their libraries
// link: the platform; the helpers and the CD+G models side by side; the settings; the lyrics
// models; the MIDI models; the playback core. A layer's file includes its own folder and the
// layers below it, and no window header. Every other folder is a window's.
const QList<QStringList> Layers = {
    {"platform/"}, {"core/", "cdg/"}, {"settings/"}, {"lyrics/"}, {"midi/"}, {"engine/"},
};
const QString PlaybackFolder = QStringLiteral("engine/");

// Every window is a Qt widget; a header that declares one (or a class deriving from one of
// ours) is a window header, and so is the form<T>() access to every window.
const QStringList QtWindowBases = {
    "QWidget",         "QMainWindow",         "QDialog",       "QFrame",          "QLabel",
    "QAbstractButton", "QPushButton",         "QToolButton",   "QAbstractSlider", "QSlider",
    "QScrollArea",     "QAbstractScrollArea", "QListView",     "QListWidget",     "QTreeView",
    "QTableView",      "QTableWidget",        "QMenu",         "QLineEdit",       "QTextEdit",
    "QPlainTextEdit",  "QComboBox",           "QOpenGLWidget", "QGraphicsView",
};
const QString FormsHeader = QStringLiteral("ui/Forms.h");

struct Include {
    qsizetype line; // from 1
    QString header; // relative to src/
    QString text;   // the whole line
};

struct SourceFile {
    QString path; // relative to src/
    QString text;
    QList<Include> includes;
};

QList<Include> includesOf(const QString& text) {
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"));
    QList<Include> includes;
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto match = include.match(lines[i]);
        if (match.hasMatch()) includes.push_back({i + 1, match.captured(1), lines[i].trimmed()});
    }
    return includes;
}

std::vector<SourceFile> readSources(const QDir& src) {
    std::vector<SourceFile> files;
    QDirIterator it(src.path(), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        files.push_back({src.relativeFilePath(file.fileName()), text, includesOf(text)});
    }
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

// The headers that declare a window class, found until no new one appears.
QSet<QString> windowHeaders(const std::vector<SourceFile>& files) {
    static const QRegularExpression classHead(
        QStringLiteral(R"(class\s+(\w+)(?:\s+final)?\s*:\s*([^{;]*)\{)"));
    QSet<QString> windows(QtWindowBases.begin(), QtWindowBases.end());
    QSet<QString> headers{FormsHeader};
    for (bool grew = true; grew;) {
        grew = false;
        for (const SourceFile& file : files) {
            if (!file.path.endsWith(".h")) continue;
            for (auto m = classHead.globalMatch(file.text); m.hasNext();) {
                const auto match = m.next();
                const QString name = match.captured(1);
                const QStringList bases = match.captured(2).split(',');
                const bool isWindow = std::any_of(bases.begin(), bases.end(), [&](QString base) {
                    base = base.trimmed().split(QRegularExpression("\\s+")).last();
                    return windows.contains(base.section("::", -1));
                });
                if (!isWindow || windows.contains(name)) continue;
                windows.insert(name);
                headers.insert(file.path);
                grew = true;
            }
        }
    }
    return headers;
}

// The headers from `header` to the first window header it reaches, itself included, by the
// shortest way; empty when it reaches none.
QStringList windowChain(const QString& header, const QHash<QString, const SourceFile*>& files,
                        const QSet<QString>& windows) {
    QHash<QString, QString> includedBy{{header, QString()}};
    QStringList reached{header};
    for (qsizetype i = 0; i < reached.size(); ++i) {
        const QString current = reached[i];
        if (windows.contains(current)) {
            QStringList chain;
            for (QString at = current; !at.isEmpty(); at = includedBy.value(at))
                chain.prepend(at);
            return chain;
        }
        const SourceFile* file = files.value(current);
        if (!file) continue;
        for (const Include& include : file->includes) {
            if (includedBy.contains(include.header)) continue;
            includedBy.insert(include.header, current);
            reached << include.header;
        }
    }
    return {};
}

// The folder of `path` under src/ ("platform/" for every platform layer), with its "/".
QString folderOf(const QString& path) {
    return path.section('/', 0, 0) + '/';
}

// The layer of `path` counted from the bottom, or -1 for a window's file.
qsizetype layerOf(const QString& path) {
    for (qsizetype i = 0; i < Layers.size(); ++i)
        if (Layers[i].contains(folderOf(path))) return i;
    return -1;
}

// The rule `file` breaks by including `header` (through `chain` to a window header, when not
// empty), or an empty text when it breaks none.
QString brokenRule(const QString& file, const QString& header, const QStringList& chain) {
    if (file.startsWith("platform/") && !header.startsWith("platform/"))
        return QStringLiteral("a platform layer includes code above it");
    const qsizetype layer = layerOf(file);
    if (layer < 0) return QString();
    if (!chain.isEmpty()) {
        const QString rule = file.startsWith(PlaybackFolder)
                                 ? QStringLiteral("playback code includes a window header")
                                 : QStringLiteral("a model includes a window header");
        if (chain.size() == 1) return rule;
        return rule + QStringLiteral(": ") + chain.join(QStringLiteral(" -> "));
    }
    if (folderOf(header) == folderOf(file)) return QString();
    const qsizetype below = layerOf(header);
    if (below >= 0 && below < layer) return QString();
    return QStringLiteral("a layer includes code that is not below it");
}

// One line per broken rule: "FILE:LINE: #include ... (RULE)".
QStringList IncludeViolations(const QDir& src) {
    const std::vector<SourceFile> files = readSources(src);
    const QSet<QString> windows = windowHeaders(files);
    QHash<QString, const SourceFile*> byPath;
    for (const SourceFile& file : files)
        byPath.insert(file.path, &file);
    QStringList violations;
    for (const SourceFile& file : files) {
        for (const Include& include : file.includes) {
            const QString rule =
                brokenRule(file.path, include.header, windowChain(include.header, byPath, windows));
            if (!rule.isEmpty())
                violations << QStringLiteral("src/%1:%2: %3 (%4)")
                                  .arg(file.path)
                                  .arg(include.line)
                                  .arg(include.text, rule);
        }
    }
    return violations;
}

void write(const QDir& root, const QString& path, const QByteArray& text) {
    root.mkpath(QFileInfo(root.filePath(path)).path());
    QFile file(root.filePath(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(IncludeRules, SourcesKeepTheirRoomsApart) {
    const QDir src(QStringLiteral(CANTEREL_TESTS_DIR "/../src"));
    ASSERT_TRUE(src.exists("lyrics"));
    const QStringList violations = IncludeViolations(src);
    EXPECT_TRUE(violations.isEmpty()) << violations.join('\n').toStdString();
}

TEST(IncludeRules, EachBrokenRuleIsNamedWithItsLine) {
    QTemporaryDir dir;
    const QDir src(dir.path());
    write(src, "display/Karaoke.h", "class Karaoke : public QWidget {};\n");
    write(src, "display/BigKaraoke.h",
          "#include \"display/Karaoke.h\"\nclass BigKaraoke final : public Karaoke {};\n");
    write(src, "lyrics/Reader.cpp",
          "#include \"lyrics/Model.h\"\n#include \"display/BigKaraoke.h\"\n");
    write(src, "platform/audio/Out.cpp", "#include <QString>\n#include \"engine/Song.h\"\n");
    write(src, "engine/Seek.cpp", "// seek\n\n#include \"ui/Forms.h\"\n");
    write(src, "engine/OpenSong.cpp", "#include \"display/Karaoke.h\"\n");
    write(src, "player/Player.cpp", "#include \"display/Karaoke.h\"\n");
    const QStringList expected = {
        "src/engine/OpenSong.cpp:1: #include \"display/Karaoke.h\" (playback code includes a "
        "window header)",
        "src/engine/Seek.cpp:3: #include \"ui/Forms.h\" (playback code includes a window header)",
        "src/lyrics/Reader.cpp:2: #include \"display/BigKaraoke.h\" (a model includes a window "
        "header)",
        "src/platform/audio/Out.cpp:2: #include \"engine/Song.h\" (a platform layer includes "
        "code above it)",
    };
    EXPECT_EQ(IncludeViolations(src), expected);
}

TEST(IncludeRules, EveryFileBelowTheWindowsIsCoveredByItsFolder) {
    QTemporaryDir dir;
    const QDir src(dir.path());
    write(src, "display/Karaoke.h", "class Karaoke : public QWidget {};\n");
    const QStringList folders = {"core", "settings", "lyrics", "cdg", "midi", "engine"};
    QStringList expected;
    for (const QString& folder : folders) {
        const QString file = folder + "/AnyNewFile.cpp";
        write(src, file, "#include \"display/Karaoke.h\"\n");
        expected << QStringLiteral("src/%1:1: #include \"display/Karaoke.h\" (%2)")
                        .arg(file, folder == "engine" ? "playback code includes a window header"
                                                      : "a model includes a window header");
    }
    expected.sort(); // the files are read in the order of their paths
    EXPECT_EQ(IncludeViolations(src), expected);
}

TEST(IncludeRules, AWindowReachedThroughOtherHeadersIsNamedWithTheChain) {
    QTemporaryDir dir;
    const QDir src(dir.path());
    write(src, "display/Karaoke.h", "class Karaoke : public QWidget {};\n");
    write(src, "display/KaraokeLayout.h", "#include \"display/Karaoke.h\"\n");
    write(src, "core/Helper.h", "#include <QString>\n#include \"display/KaraokeLayout.h\"\n");
    write(src, "midi/Tempo.h", "#include \"core/Helper.h\"\n");
    write(src, "midi/Tempo.cpp", "#include \"midi/Tempo.h\"\n");
    // Headers that include each other end the search; a window's own includes are its business.
    write(src, "settings/Loop.h", "#include \"settings/LoopBack.h\"\n");
    write(src, "settings/LoopBack.h", "#include \"settings/Loop.h\"\n");
    write(src, "player/Player.cpp", "#include \"core/Helper.h\"\n");
    const QStringList expected = {
        "src/core/Helper.h:2: #include \"display/KaraokeLayout.h\" (a model includes a window "
        "header: display/KaraokeLayout.h -> display/Karaoke.h)",
        "src/midi/Tempo.cpp:1: #include \"midi/Tempo.h\" (a model includes a window header: "
        "midi/Tempo.h -> core/Helper.h -> display/KaraokeLayout.h -> display/Karaoke.h)",
        "src/midi/Tempo.h:1: #include \"core/Helper.h\" (a model includes a window header: "
        "core/Helper.h -> display/KaraokeLayout.h -> display/Karaoke.h)",
    };
    EXPECT_EQ(IncludeViolations(src), expected);
}

TEST(IncludeRules, ALayerIncludesOnlyTheLayersBelowIt) {
    QTemporaryDir dir;
    const QDir src(dir.path());
    write(src, "display/KaraokeBounds.h", "struct KaraokeBounds {};\n"); // a window's, not a widget
    write(src, "lyrics/Reader.cpp",
          "#include \"midi/MidiSong.h\"\n#include \"settings/Theme.h\"\n#include \"lyrics/Model.h\"\n");
    write(src, "core/Helper.cpp", "#include \"cdg/Screen.h\"\n#include \"platform/text/Text.h\"\n");
    write(src, "cdg/Screen.cpp", "#include \"platform/text/Text.h\"\n");
    write(src, "engine/OpenSong.cpp",
          "#include \"display/KaraokeBounds.h\"\n#include \"midi/MidiSong.h\"\n");
    write(src, "player/Player.cpp",
          "#include \"engine/OpenSong.h\"\n#include \"display/KaraokeBounds.h\"\n");
    const QStringList expected = {
        "src/core/Helper.cpp:1: #include \"cdg/Screen.h\" (a layer includes code that is not "
        "below it)",
        "src/engine/OpenSong.cpp:1: #include \"display/KaraokeBounds.h\" (a layer includes code "
        "that is not below it)",
        "src/lyrics/Reader.cpp:1: #include \"midi/MidiSong.h\" (a layer includes code that is not "
        "below it)",
    };
    EXPECT_EQ(IncludeViolations(src), expected);
}

} // namespace
} // namespace canterel
