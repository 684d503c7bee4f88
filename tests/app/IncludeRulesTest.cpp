// The rooms of src/ stay apart: the platform layers include nothing above them, the models include
// no window, and the playback code reaches windows only from its named driver files. The rules are
// read from the #include lines, so a break names the file and line that made it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// The code that must not include a window header, as paths under src/ ("dir/" for a folder,
// otherwise the start of a file name). Settings, the lyrics readers and the CD+G and MIDI models.
const QStringList ModelFiles = {"lyrics/", "cdg/", "settings/", "core/", "midi/"};

// Playback code: it drives a window only from these driver files.
const QStringList PlaybackFiles = {"engine/"};
const QStringList PlaybackDrivers = {
    "engine/OpenSong.cpp",      // a song's open shows the karaoke or CD+G window
    "engine/Transport.cpp",     // play, pause, stop: lamps, windows and the MIDI player
    "engine/PositionClock.cpp", // each tick: the position to the karaoke window and the player
    "engine/PlayerHelpers.cpp", // the player window's labels and knobs for a new song
    "engine/SongChoice.cpp",    // the open dialog and typed numbers: the playlist and its timer
    "engine/RecordingControl.cpp", // the record lamp, button and the windows' record indicator
    "engine/VoiceRecorder.cpp",    // a MIDI song's time from the MIDI player
    "engine/VoicePlayback.cpp",    // the voice lamp and indicator, a MIDI song's time
};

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

struct SourceFile {
    QString path; // relative to src/
    QString text;
};

std::vector<SourceFile> readSources(const QDir& src) {
    std::vector<SourceFile> files;
    QDirIterator it(src.path(), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        files.push_back({src.relativeFilePath(file.fileName()), QString::fromUtf8(file.readAll())});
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

bool matches(const QString& path, const QStringList& patterns) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const QString& p) { return path.startsWith(p); });
}

// Why `file` may not include `header`, or an empty text when it may.
QString brokenRule(const QString& file, const QString& header, const QSet<QString>& windows) {
    if (file.startsWith("platform/") && !header.startsWith("platform/"))
        return QStringLiteral("a platform layer includes code above it");
    if (!windows.contains(header)) return QString();
    if (matches(file, ModelFiles)) return QStringLiteral("a model includes a window header");
    if (matches(file, PlaybackFiles) && !PlaybackDrivers.contains(file))
        return QStringLiteral("playback code outside its driver files includes a window header");
    return QString();
}

// One line per broken rule: "FILE:LINE: #include ... (RULE)".
QStringList IncludeViolations(const QDir& src) {
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"));
    const std::vector<SourceFile> files = readSources(src);
    const QSet<QString> windows = windowHeaders(files);
    QStringList violations;
    for (const SourceFile& file : files) {
        const QStringList lines = file.text.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const auto match = include.match(lines[i]);
            if (!match.hasMatch()) continue;
            const QString rule = brokenRule(file.path, match.captured(1), windows);
            if (!rule.isEmpty())
                violations << QStringLiteral("src/%1:%2: %3 (%4)")
                                  .arg(file.path)
                                  .arg(i + 1)
                                  .arg(lines[i].trimmed(), rule);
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
        "src/engine/Seek.cpp:3: #include \"ui/Forms.h\" (playback code outside its driver "
        "files includes a window header)",
        "src/lyrics/Reader.cpp:2: #include \"display/BigKaraoke.h\" (a model includes a window "
        "header)",
        "src/platform/audio/Out.cpp:2: #include \"engine/Song.h\" (a platform layer includes "
        "code above it)",
    };
    EXPECT_EQ(IncludeViolations(src), expected);
}

} // namespace
} // namespace canterel
