/*
 * Shows the tempo, measure, length and first three titles of one MIDI file in a window. The
 * constructor lays out labels with placeholder texts. Load then shows the window, reads and parses
 * the file and replaces those texts, so a failure still leaves a window with the path on it.
 */
#include "controls/MIDIInfo.h"

#include "core/ErrorReport.h"
#include "ui/FitToText.h"
#include "player/StartUp.h"
#include "lyrics/MidiSongData.h"
#include "midi/MidiFileFacts.h"
#include "midi/MidiSettingsBlock.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace canterel {

namespace {

// The widest the path label's text may become; ShortenPath cuts to it.
constexpr int PathWidth = 265; // pixels
constexpr QSize StartingSize(337, 221); // 5055 x 3315 twips

} // namespace

// The rows keep the design's order and indents; their sizes follow the texts and the fonts.
MIDIInfo::MIDIInfo(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("MIDIInfo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("MIDI Info"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->setColumnMinimumWidth(1, 16);
    grid->setColumnStretch(2, 1);
    grid->addWidget(label(this, "LB", QStringLiteral("File :")), 0, 0);
    filepath_ = label(this, "Filepath", QStringLiteral("Path"));
    grid->addWidget(filepath_, 0, 1, 1, 2);
    for (int j = 0; j < 3; ++j) {
        titles_[j] = label(this, "lT", QStringLiteral("Label1"));
        grid->addWidget(titles_[j], 1 + j, 2);
    }
    frame_ = new QGroupBox(QStringLiteral(" MIDI Info "), this);
    frame_->setObjectName(QStringLiteral("Frame1"));
    auto* figures = new QVBoxLayout(frame_);
    tempo_ = label(frame_, "lblTempo", QStringLiteral("lblTempo"));
    measure_ = label(frame_, "lblMeasure", QStringLiteral("lblMeasure"));
    length_ = label(frame_, "lblLength", QStringLiteral("lblLength"));
    for (QLabel* figure : {tempo_, measure_, length_}) figures->addWidget(figure);
    grid->addWidget(frame_, 4, 2);
    grid->setRowStretch(5, 1);
    // Load repeats this once the real texts are in, as they need other widths.
    FixSizeToText(*this, StartingSize);
}

QLabel* MIDIInfo::label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

void MIDIInfo::Load(const QString& path) {
    ErrorReport report(QStringLiteral("MidiInfo->Load"));
    // The font is applied before the path is set because ShortenPath measures with the label's
    // font.
    report.step(10, [&] { ApplyFormFont(this); });
    report.step(20, [&] { filepath_->setText(ShortenPath(path)); });
    report.step(30, [&] { show(); });
    QByteArray bytes;
    platform::midi::SmfReadResult read;
    const bool parsed = report.step(40, [&] {
        if (!ReadMidiFileBytes(path, bytes)) throw NumberedError(1, "file unreadable");
        // Only the part before the settings block is parsed as MIDI, while ReadMidiFileFacts below
        // gets all the bytes.
        read = platform::midi::readSmf(MidiDataBeforeSettings(bytes));
        // The check comes before `*read.file` is used; the numbers 1 and 2 tell an unreadable file
        // from one that does not parse.
        if (!read.file) throw NumberedError(2, read.error.toStdString());
    });
    if (!parsed) return; // the figures keep their design texts
    const MidiFileFacts facts = ReadMidiFileFacts(*read.file, bytes);
    tempo_->setText(QStringLiteral("Music Tempo: ") + FormatMidiTempo(facts.tempoBpm));
    measure_->setText(QStringLiteral("Tempo Mesure : %1/%2")
                          .arg(facts.beatsPerMeasure)
                          .arg(facts.beatNote));
    length_->setText(QStringLiteral("Total Length: ") + FormatMidiLength(facts.lengthSeconds));
    for (int j = 0; j < 3; ++j)
        titles_[j]->setText(QStringLiteral("Title%1: ").arg(j + 1) + facts.titles[j]);
    FixSizeToText(*this, StartingSize);
}

QString MIDIInfo::ShortenPath(const QString& path) const {
    const QFontMetrics metrics(filepath_->font());
    const auto fits = [&](const QString& text) {
        return metrics.horizontalAdvance(text) <= PathWidth;
    };
    if (fits(path)) return path;
    // The name keeps its slash. A path without one counts as all folder, so its end is cut and
    // replaced by the dots.
    const qsizetype cut = path.lastIndexOf(u'/');
    QString folder = cut >= 0 ? path.left(cut) : path;
    const QString name = cut >= 0 ? path.mid(cut) : QString();
    const QString dots = QStringLiteral("...");
    // If the dots and name alone are too wide, shortening the folder cannot help. This return also
    // guarantees that the loop below ends, at the latest with an empty folder.
    if (!fits(dots + name))
        return metrics.elidedText(dots + name, Qt::ElideMiddle, PathWidth);
    // Characters go one at a time from the folder's end: "/a/b/song.mid" becomes "/a/.../song.mid"
    // after one step.
    while (!fits(folder + dots + name))
        folder.chop(1);
    return folder + dots + name;
}

} // namespace canterel
