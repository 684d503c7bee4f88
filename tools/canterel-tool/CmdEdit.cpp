// edit SONG [--text FILE] [--open-lrs FILE | --open-text FILE | --import FILE]... [--tap T1,T2,...]
//      [--offset FIRST-LAST:S] [--save block|lrs|lrc|lrc-words|kok|text [OUT]]... [--rows]
// Opens SONG as the player does (its own lyrics, if any) and the lyrics editor over it,
// offscreen. --text clears the editor and splits FILE's text into rows; --open-lrs, --open-text
// and --import run the File menu's Open lyrics, Open text and Import with FILE chosen in their
// dialogs, in the order given; --tap plays the song (audio or MIDI) on the manual device as the
// karaoke command does and, for each increasing T, lets its time reach T seconds and presses the
// capture key; --offset selects rows FIRST
// to LAST (from 1) and presses "Set offset" with S seconds. --save then runs, in the order given,
// Save (block: into SONG), Save lyrics as (lrs), Export LRC with one time a line (lrc) or a time
// a syllable (lrc-words), Export KOK (kok) or Save text (text), confirming OUT in the save
// dialog, or the name the dialog proposes when OUT is left out.
// Prints "file: " and the editor's file, then the working list as `lyrics` prints it
// (INDEX<TAB>TIME<TAB>LINEEND<TAB>TEXT), or with --rows the rows as the list shows them
// (ROW<TAB>TIMETEXT<TAB>BREAK<TAB>TEXT<TAB>LINE). Messages go to stderr, and so does what the
// player's line tells of the song's open ("notice: TEXT", a lyrics file passed over and why); exit
// code 1 when an error message or a notice was shown.
#include "AnsweringDialogs.h"
#include "OneLineText.h"
#include "CommandPlayer.h"
#include "ui/Forms.h"
#include "editor/Editor.h"
#include "editor/offset.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"
#include "SongPlayTo.h"
#include "platform/shell/UserFile.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsText.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <optional>

namespace canterel::tool {
namespace {

// A File menu command and the file chosen in its dialog.
struct FileStep {
    QString command;
    QString file;
};

const QStringList OpenCommands{QStringLiteral("--open-lrs"), QStringLiteral("--open-text"),
                               QStringLiteral("--import")};
const QStringList SaveKinds{QStringLiteral("block"), QStringLiteral("lrs"),
                            QStringLiteral("lrc"),   QStringLiteral("lrc-words"),
                            QStringLiteral("kok"),   QStringLiteral("text")};

struct EditOptions {
    QString song;
    QString textFile;
    std::vector<FileStep> opens;
    std::vector<FileStep> saves; // an empty file: the name the dialog proposes
    std::vector<double> taps;
    int first = 0; // offset rows, from 1; 0 for no offset
    int last = 0;
    double offset = 0;
    bool rows = false;
};

std::optional<std::vector<double>> parseTaps(const QString& list) {
    std::vector<double> taps;
    for (const QString& part : list.split(QLatin1Char(','))) {
        bool ok = false;
        const double t = part.toDouble(&ok);
        if (!ok || t < 0 || (!taps.empty() && t <= taps.back())) return std::nullopt;
        taps.push_back(t);
    }
    return taps;
}

// "FIRST-LAST:S"
bool parseOffset(const QString& text, EditOptions& options) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const QStringList range = text.left(colon).split(QLatin1Char('-'));
    if (colon < 0 || range.size() != 2) return false;
    bool a = false, b = false, c = false;
    options.first = range[0].toInt(&a);
    options.last = range[1].toInt(&b);
    options.offset = text.mid(colon + 1).toDouble(&c);
    return a && b && c && options.first >= 1 && options.last >= options.first;
}

// Opening a song moves the current folder; files named on the command line stay where they were.
QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

std::optional<EditOptions> parse(const QStringList& args) {
    EditOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        const bool hasValue = i + 1 < args.size();
        if (word == QLatin1String("--rows")) {
            options.rows = true;
        } else if (word == QLatin1String("--text") && hasValue) {
            options.textFile = args[++i];
        } else if (word == QLatin1String("--tap") && hasValue) {
            const auto taps = parseTaps(args[++i]);
            if (!taps) return std::nullopt;
            options.taps = *taps;
        } else if (word == QLatin1String("--offset") && hasValue) {
            if (!parseOffset(args[++i], options)) return std::nullopt;
        } else if (OpenCommands.contains(word) && hasValue) {
            options.opens.push_back({word, absolute(args[++i])});
        } else if (word == QLatin1String("--save") && hasValue && SaveKinds.contains(args[i + 1])) {
            FileStep save{args[++i], {}};
            const bool named = i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"));
            if (save.command != QLatin1String("block") && named) save.file = absolute(args[++i]);
            options.saves.push_back(save);
        } else if (!word.startsWith(QLatin1String("--")) && options.song.isEmpty()) {
            options.song = word;
        } else {
            return std::nullopt;
        }
    }
    if (options.song.isEmpty()) return std::nullopt;
    return options;
}

// The key left of "1", as the user presses it in the list.
void pressCaptureKey(Editor& editor) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_QuoteLeft, Qt::NoModifier, QStringLiteral("`"));
    QApplication::sendEvent(editor.LISTA(), &press);
}

void openFile(Editor& editor, const FileStep& step, AnsweringDialogs& dialogs) {
    dialogs.openFile = step.file;
    if (step.command == QLatin1String("--open-lrs")) editor.OpenLyricsFile();
    if (step.command == QLatin1String("--open-text")) editor.OpenTextFile();
    if (step.command == QLatin1String("--import")) editor.ImportLyrics();
    dialogs.openFile.clear();
}

// The export asks for its time tags in a modal dialog: the choice is made from inside its loop.
void exportLrc(Editor& editor, bool syllableTimes) {
    QTimer::singleShot(0, &editor, [syllableTimes] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != QLatin1String("lrcForm") || !window->isVisible()) continue;
            window
                ->findChild<QRadioButton*>(syllableTimes ? QStringLiteral("LRC1")
                                                         : QStringLiteral("LRC0"))
                ->click();
            window->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        }
    });
    editor.ExportLrc();
}

void saveFile(Editor& editor, const FileStep& step, AnsweringDialogs& dialogs) {
    if (!step.file.isEmpty()) dialogs.saveFile = step.file;
    if (step.command == QLatin1String("block")) {
        editor.SaveCommand();
        // The save runs on the editor's action timer.
        while (editor.ActionTimer()->isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (step.command == QLatin1String("lrs")) editor.SaveLyricsFile();
    if (step.command == QLatin1String("lrc")) exportLrc(editor, false);
    if (step.command == QLatin1String("lrc-words")) exportLrc(editor, true);
    if (step.command == QLatin1String("kok")) editor.ExportKok();
    if (step.command == QLatin1String("text")) editor.SaveTextFile();
    dialogs.saveFile.reset();
}

void printResult(QTextStream& out, Editor& editor, bool rows) {
    out << "file: " << EditFile << '\n';
    if (rows) {
        for (int r = 0; r < editor.Rows().count(); ++r) {
            const EditorRow& row = editor.Rows().at(r);
            out << r + 1 << '\t' << row.TimeText << '\t' << (row.Break ? "break" : "") << '\t'
                << OneLineText(row.Text) << '\t' << OneLineText(row.LineText) << '\n';
        }
        return;
    }
    for (int i = 1; i <= EditSyllables.UpperBound(); ++i) {
        const Syllable& s = EditSyllables[i];
        out << i << '\t' << QString::number(s.Time, 'f', 3) << '\t' << (s.LineEnd ? 1 : 0) << '\t'
            << OneLineText(s.Text) << '\n';
    }
}

int run(const EditOptions& options, const CommandPlayer& player) {
    AnsweringDialogs dialogs;
    const ScopedDialogs answered(dialogs);
    QTextStream out(stdout);
    if (!OpenName(options.song, false) || !IsMediaOpen()) {
        QTextStream(stderr) << "cannot open " << options.song << '\n';
        return 1;
    }
    const QString notice = player.notice();
    if (!notice.isEmpty()) QTextStream(stderr) << "notice: " << notice << '\n';
    Editor& editor = form<Editor>();
    if (!options.textFile.isEmpty()) {
        QFile file;
        QString why;
        if (!platform::OpenUserFile(file, options.textFile, &why)) {
            QTextStream(stderr) << "cannot read " << options.textFile << ": " << why << '\n';
            return 1;
        }
        editor.ClearEditorLyrics();
        editor.SetLyricsText(DecodeLyricsText(file.readAll()));
        editor.SplitTextToLyrics();
    }
    for (const FileStep& step : options.opens)
        openFile(editor, step, dialogs);
    if (!options.taps.empty()) {
        editor.SelectRow(0);
        PlaySong(false);
        for (const double t : options.taps) {
            if (!PlaySongTo(t)) {
                QTextStream(stderr) << options.song << " did not play to " << t << " s\n";
                return 1;
            }
            pressCaptureKey(editor);
        }
    }
    if (options.first > 0) {
        editor.LISTA()->clearSelection();
        for (int row = options.first - 1; row < qMin(options.last, editor.Rows().count()); ++row)
            editor.LISTA()->selectionModel()->select(editor.Rows().index(row, 0),
                                                     QItemSelectionModel::Select |
                                                         QItemSelectionModel::Rows);
        editor.Offst()->setValue(options.offset);
        editor.DoOff()->click();
    }
    for (const FileStep& step : options.saves)
        saveFile(editor, step, dialogs);
    printResult(out, editor, options.rows);
    unload<Editor>();
    return dialogs.errorsShown() > 0 || !notice.isEmpty() ? 1 : 0;
}

} // namespace

int cmdEdit(const QStringList& args) {
    const auto options = parse(args);
    if (!options) {
        QTextStream(stderr)
            << "usage: canterel-tool edit SONG [--text FILE] "
               "[--open-lrs FILE | --open-text FILE | --import FILE]... [--tap T1,T2,...] "
               "[--offset FIRST-LAST:S] [--save block|lrs|lrc|lrc-words|kok|text [OUT]]... "
               "[--rows]\n";
        return 2;
    }
    const CommandPlayer player;
    return run(*options, player);
}

} // namespace canterel::tool
