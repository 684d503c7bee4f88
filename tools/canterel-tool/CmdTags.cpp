// tags FILE [--set v1.FIELD=TEXT|v2.FIELD=TEXT]... [--id3v1 on|off] [--id3v2 on|off]
//      [--copy-to-v1|--copy-from-v1] [--save] [--shot OUT.png]
// Drives the file information window offscreen on FILE, taken as the open song: every field as
// shown, one name=value line each, then with --save the save's result, its message (its lines
// joined by " / "), the playlist row text and the player's two labels. The exit status is 1 when
// the save failed, and when a file that is not MPEG audio is asked to change its tags (it is
// left untouched), and when the file's name on disk is not UTF-8 (it is not read).
#include "ForeignNamedFile.h"
#include "core/Dialogs.h"
#include "dialogs/frmInfo.h"
#include "engine/MP3Class.h"
#include "engine/PlaybackState.h"
#include "platform/shell/UserFile.h"
#include "player/Player.h"
#include "ui/Forms.h"
#include "ui/RecordingDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <functional>
#include <map>

namespace canterel::tool {
namespace {

const char* const Id1Names[5] = {"title", "artist", "album", "year", "comment"};
const char* const Id2Names[10] = {"title",     "artist",     "album",     "year", "comment",
                                  "composer",  "origartist", "copyright", "url",  "encoded"};

// One line per value: line breaks inside a field are written as "\n".
QString oneLine(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

using Setter = std::function<void(const QString&)>;

std::map<QString, Setter> setters(frmInfo& w) {
    std::map<QString, Setter> all;
    for (int i = 0; i < 5; ++i)
        all[QStringLiteral("v1.") + Id1Names[i]] = [&w, i](const QString& t) { w.ID1(i)->setText(t); };
    for (int i = 0; i < 10; ++i)
        all[QStringLiteral("v2.") + Id2Names[i]] = [&w, i](const QString& t) { w.SetID2Text(i, t); };
    all[QStringLiteral("v1.track")] = [&w](const QString& t) { w.Track1()->setText(t); };
    all[QStringLiteral("v2.track")] = [&w](const QString& t) { w.Track2()->setText(t); };
    all[QStringLiteral("v1.genre")] = [&w](const QString& t) {
        w.Combo1()->setCurrentIndex(qMax(0, w.Combo1()->findText(t)));
    };
    all[QStringLiteral("v2.genre")] = [&w](const QString& t) { w.Combo2()->setCurrentText(t); };
    return all;
}

void tick(QCheckBox* box, bool on) {
    if (box->isChecked() != on) box->click();
}

void printFields(QTextStream& out, const frmInfo& w) {
    out << "file=" << w.Filepath()->text() << '\n';
    out << "v1=" << (w.Check1()->isChecked() ? "on" : "off") << '\n';
    out << "v1.track=" << w.Track1()->text() << '\n';
    for (int i = 0; i < 5; ++i) out << "v1." << Id1Names[i] << '=' << w.ID1(i)->text() << '\n';
    out << "v1.genre=" << w.Combo1()->currentText() << '\n';
    out << "v2=" << (w.Check2()->isChecked() ? "on" : "off") << '\n';
    out << "v2.track=" << w.Track2()->text() << '\n';
    for (int i = 0; i < 10; ++i)
        out << "v2." << Id2Names[i] << '=' << oneLine(w.ID2Text(i)) << '\n';
    out << "v2.genre=" << w.Combo2()->currentText() << '\n';
    for (const QString& line : w.MPEGfo()->text().split(QLatin1Char('\n')))
        out << "mpeg=" << line << '\n';
}

// Whether the arguments change or save the tags: ID3 tags belong to MPEG audio alone (an ID3v2
// tag in front of an Ogg or WAV file makes it unplayable).
bool changesTags(const QStringList& args) {
    static const QStringList changing = {
        QStringLiteral("--set"),        QStringLiteral("--id3v1"),        QStringLiteral("--id3v2"),
        QStringLiteral("--copy-to-v1"), QStringLiteral("--copy-from-v1"), QStringLiteral("--save")};
    for (const QString& a : args)
        if (changing.contains(a)) return true;
    return false;
}

int usage() {
    QTextStream(stderr) << "usage: canterel-tool tags FILE [--set v1.FIELD=TEXT|v2.FIELD=TEXT]... "
                           "[--id3v1 on|off] [--id3v2 on|off] [--copy-to-v1|--copy-from-v1] "
                           "[--save] [--shot OUT.png]\n";
    return 2;
}

} // namespace

int cmdTags(const QStringList& args) {
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--"))) return usage();
    if (RefusedForeignName(args.first())) return 1;
    QTextStream out(stdout);
    RecordingDialogs dialogs;
    const ScopedDialogs recorded(dialogs);
    MP3Class tag;
    tag.setFilename(args.first());
    tag.ReadFile();
    // A file that cannot be read is said to be so, with why: not to be other than MPEG audio.
    if (const QString why = platform::UserFileRefusal(args.first());
        !why.isEmpty() && changesTags(args)) {
        QTextStream(stderr) << "canterel-tool: cannot read " << args.first() << ": " << why << '\n';
        return 1;
    }
    if (tag.format() != QLatin1String("MP3") && changesTags(args)) {
        QTextStream(stderr) << "canterel-tool: " << args.first()
                            << " is not MPEG audio: ID3 tags are written into MP3 files only\n";
        return 1;
    }
    CurrentFile = args.first();
    frmInfo window(tag, 0);
    QString row;
    QObject::connect(&window, &frmInfo::RowTextChanged,
                     [&row](int, const QString& text) { row = text; });
    const auto fields = setters(window);
    bool save = false;
    QString shot;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--set") && hasValue) {
            const QString assignment = args[++i];
            const qsizetype eq = assignment.indexOf(QLatin1Char('='));
            const auto field = fields.find(assignment.left(eq));
            if (eq < 0 || field == fields.end()) return usage();
            field->second(assignment.mid(eq + 1));
        } else if ((a == QLatin1String("--id3v1") || a == QLatin1String("--id3v2")) && hasValue) {
            const QString state = args[++i];
            if (state != QLatin1String("on") && state != QLatin1String("off")) return usage();
            tick(a.endsWith(QLatin1Char('1')) ? window.Check1() : window.Check2(),
                 state == QLatin1String("on"));
        } else if (a == QLatin1String("--copy-to-v1")) {
            window.IDBtn(3)->click();
        } else if (a == QLatin1String("--copy-from-v1")) {
            window.IDBtn(4)->click();
        } else if (a == QLatin1String("--save")) {
            save = true;
        } else if (a == QLatin1String("--shot") && hasValue) {
            shot = args[++i];
        } else {
            return usage();
        }
    }
    if (!shot.isEmpty()) {
        window.show();
        if (!window.grab().save(shot, "PNG")) {
            QTextStream(stderr) << "cannot write " << shot << '\n';
            return 1;
        }
    }
    if (!save) {
        printFields(out, window);
        return 0;
    }
    window.IDBtn(0)->click();
    const bool saved = window.result() == QDialog::Accepted;
    printFields(out, window);
    out << "save=" << (saved ? "ok" : "failed") << '\n';
    // A message of several lines (the failure and why) stays on its one output line.
    QString message = dialogs.calls.empty() ? QString() : dialogs.calls.back().text;
    out << "message=" << message.replace(QStringLiteral("\r\n"), QStringLiteral(" / ")) << '\n';
    out << "row=" << row << '\n';
    out << "label.title=" << form<Player>().TitleText() << '\n';
    out << "label.artist=" << form<Player>().ArtistText() << '\n';
    return saved ? 0 : 1;
}

} // namespace canterel::tool
