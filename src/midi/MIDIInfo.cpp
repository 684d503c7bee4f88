/*
 * Shows a MIDI file's shortened path, first three titles, starting tempo, time signature and
 * length in a small fixed-size window. The constructor lays out the labels with placeholder texts,
 * and Load fills them in. Load puts the path up and shows the window before it reads the file, so
 * a file that can't be read or parsed still leaves a window naming it.
 */
#include "midi/MIDIInfo.h"

#include "core/ErrorReport.h"
#include "core/StartUp.h"
#include "lyrics/MidiSongData.h"
#include "midi/MidiFileFacts.h"
#include "midi/MidiSettingsBlock.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>

namespace canterel {

namespace {

constexpr int TwipsPerPixel = 15;
// The path label's own width: 3975 twips / 15.
constexpr int PathWidth = 265; // pixels
constexpr int ClientWidthTwips = 5055;
constexpr int ClientHeightTwips = 3315;

// Integer division drops any remainder, so layout values should stay multiples of 15; 5055 gives
// 337 pixels.
int px(int twips) {
    return twips / TwipsPerPixel;
}

} // namespace

MIDIInfo::MIDIInfo(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("MIDIInfo"));
    // Closing the window deletes it, so it must be created with new, and no pointer to it may be
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("MIDI Info"));
    setFixedSize(px(ClientWidthTwips), px(ClientHeightTwips));
    label(this, "LB", QStringLiteral("File :"), 240, 240, 330, 195);
    filepath_ = label(this, "Filepath", QStringLiteral("Path"), 720, 240, 3975, 255);
    for (int j = 0; j < 3; ++j)
        titles_[j] = label(this, "lT", QStringLiteral("Label1"), 1080, 660 + 240 * j, 2895, 255);
    frame_ = new QGroupBox(QStringLiteral(" MIDI Info "), this);
    frame_->setObjectName(QStringLiteral("Frame1"));
    frame_->setGeometry(px(1200), px(1560), px(2775), px(1455));
    // These positions are relative to the frame, the labels' parent, not to the window.
    tempo_ = label(frame_, "lblTempo", QStringLiteral("lblTempo"), 360, 360, 2055, 255);
    measure_ = label(frame_, "lblMeasure", QStringLiteral("lblMeasure"), 360, 720, 2055, 255);
    length_ = label(frame_, "lblLength", QStringLiteral("lblLength"), 360, 1080, 2055, 255);
}

QLabel* MIDIInfo::label(QWidget* parent, const char* name, const QString& text, int leftTwips,
                        int topTwips, int widthTwips, int heightTwips) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(px(leftTwips), px(topTwips), px(widthTwips), px(heightTwips));
    return l;
}

void MIDIInfo::Load(const QString& path) {
    ErrorReport report(QStringLiteral("MidiInfo->Load"));
    // Comes before the path step because ShortenPath measures with the label's current font.
    report.step(10, [&] { ApplyFormFont(this); });
    report.step(20, [&] { filepath_->setText(ShortenPath(path)); });
    report.step(30, [&] { show(); });
    QByteArray bytes;
    platform::midi::SmfReadResult read;
    const bool parsed = report.step(40, [&] {
        if (!ReadMidiFileBytes(path, bytes)) throw NumberedError(1, "file unreadable");
        // The parser gets only the MIDI data, while the titles are later looked up in the whole
        // file's bytes.
        read = platform::midi::readSmf(MidiDataBeforeSettings(bytes));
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
}

QString MIDIInfo::ShortenPath(const QString& path) const {
    const QFontMetrics metrics(filepath_->font());
    const auto fits = [&](const QString& text) {
        return metrics.horizontalAdvance(text) <= PathWidth;
    };
    if (fits(path)) return path;
    // The name keeps its leading slash; without a slash the whole path counts as folder and loses
    // its end.
    const qsizetype cut = path.lastIndexOf(u'/');
    QString folder = cut >= 0 ? path.left(cut) : path;
    const QString name = cut >= 0 ? path.mid(cut) : QString();
    const QString dots = QStringLiteral("...");
    if (!fits(dots + name))
        return metrics.elidedText(dots + name, Qt::ElideMiddle, PathWidth);
    // Ends at the latest with an empty folder, since dots and name alone are known to fit.
    // "/music/album/song.mid" may become "/music/al.../song.mid".
    while (!fits(folder + dots + name))
        folder.chop(1);
    return folder + dots + name;
}

} // namespace canterel
