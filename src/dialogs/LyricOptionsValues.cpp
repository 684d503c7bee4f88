// The preferences dialog's values: the settings shown in the controls, stored back from them
// with the karaoke window following at once, and each page's RESET.
#include "core/ErrorReport.h"
#include "core/FontChoice.h"
#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "core/MonitorList.h"
#include "core/SystemHelpers.h"
#include "settings/ThemeClass.h"
#include "ui/SkinPictures.h"
#include "dialogs/LyricOptions.h"
#include "dialogs/PreferenceRules.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "engine/clsVolume.h"
#include "lyrics/LyricsSettings.h"
#include "controls/MidiEq.h"
#include "engine/MidiPorts.h"
#include "controls/equalizer.h"
#include "platform/mixer/RecordingInputs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <optional>

namespace canterel {

namespace {

constexpr int SubscriptError = 9;
constexpr int AudioDeviceRows = 5;
const QString Default = QStringLiteral("default");
const QString Empty = QStringLiteral("empty");
// The General page's RESET takes the first of these that is installed.
const QStringList ResetFonts = {QStringLiteral("Impact"), QStringLiteral("Arial"),
                                QStringLiteral("Tahoma"), QStringLiteral("Times New Roman"),
                                QStringLiteral("Verdana")};

// Selects option `index` of a group; an index the group lacks leaves none selected and fails
// as a missing control would.
template <size_t N> void select(const std::array<QRadioButton*, N>& options, int index) {
    if (index >= 0 && index < static_cast<int>(N)) {
        options[static_cast<size_t>(index)]->setChecked(true);
        return;
    }
    QButtonGroup* group = options[0]->group();
    group->setExclusive(false);
    for (QRadioButton* option : options)
        option->setChecked(false);
    group->setExclusive(true);
    throw NumberedError(SubscriptError, "Subscript out of range");
}

// The index of the selected option; nothing when none is.
template <size_t N> std::optional<int> selected(const std::array<QRadioButton*, N>& options) {
    for (size_t i = 0; i < N; ++i)
        if (options[i]->isChecked()) return static_cast<int>(i);
    return std::nullopt;
}

Qt::CheckState ticked(bool on) {
    return on ? Qt::Checked : Qt::Unchecked;
}

// A list's text part, set after its rows so that filling it leaves the text alone.
void setListText(QComboBox* list, const QString& text) {
    list->setCurrentIndex(-1);
    list->setEditText(text);
}

// The names of the sound card's recording inputs, input 0 upward.
QStringList RecordingInputNames() {
    QStringList names;
    for (int i = 0; const auto name = platform::RecordInputName(i); ++i)
        names << *name;
    return names;
}

QImage builtInPicture() {
    return LoadSkinPicture(Skin::KaraokeBackground);
}

} // namespace

void LyricOptions::SetValues() {
    ErrorReport report(QStringLiteral("Options->SetValues"), ErrorReport::Box::LineOnly);
    report.step(1, [this] {
        txtRecord_->setText(VoiceFolderShown(Theme->VoiceDirectory(), ProgramDataDir()));
    });
    report.step(2, [this] { SetAudio(); });
    report.step(3, [this] { select(alg_, Theme->LyricsAlignment()); });
    report.step(4, [this] { chMode(Theme->LyricsMode() ? 1 : 0)->setChecked(true); });
    report.step(5, [this] { chAutoPlay_->setCheckState(ticked(Theme->AutoPlay())); });
    report.step(6, [this] {
        SetCL(0, Theme->LyricsColor());
        SetCL(1, Theme->LyricsHighlightColor());
        SetCL(2, Theme->LyricsOutlineColor1());
        SetCL(7, Theme->LyricsBackColor());
        SetCL(6, Theme->LyricsBallColor());
        SetCL(3, Theme->LyricsOutlineColor2());
        SetCL(4, Theme->LyricsOutlineColor3());
        SetCL(5, Theme->LyricsOutlineColor4());
    });
    report.step(7, [this] {
        fontName_ = Theme->LyricsFont();
        QFont font = fLabel_->font();
        font.setBold(Theme->LyricsFontBold());
        font.setItalic(Theme->LyricsFontItalic());
        fLabel_->setText(u' ' + showFont(font));
        fontCharset_ = Theme->LyricsFontCharset();
    });
    report.step(8, [this] {
        fntSize_->clear();
        for (int size = 10; size <= 72; size += 2)
            fntSize_->addItem(QString::number(size));
        setListText(fntSize_, QString::number(Theme->LyricsFontSize()));
    });
    report.step(9, [this] {
        setListText(outlineSize_, QString::number(Theme->LyricsOutlineWidth()));
    });
    report.step(10, [this] {
        fitText_->setCheckState(ticked(Theme->LyricsFitFont()));
        checkBall_->setCheckState(ticked(Theme->LyricsShowBall()));
        chTitle_->setCheckState(ticked(Theme->ShowLyricsTitle()));
    });
    report.step(11, [this] {
        monitors_->clear();
        for (size_t n = 1; n < MonitorList.size(); ++n)
            monitors_->addItem(MonitorList[n].Name);
        setListText(monitors_, Theme->Monitor());
    });
    report.step(12, [this] { select(modeOption_, Theme->DisplayMode()); });
    report.step(13, [this] { picPath_->setText(Theme->LyricsPicPath()); });
    // A picture that cannot be shown is no failure: the preview stays empty.
    ShowPreview(Theme->LyricsPicture());
    report.step(15, [this] { select(chLayout_, Theme->LyricsPicLayout()); });
}

void LyricOptions::SetAudio() {
    ErrorReport report(QStringLiteral("Options->SetAudio"), ErrorReport::Box::LineOnly);
    report.step(1, [this] {
        audioDev_->clear();
        for (int n = 0; n < AudioDeviceRows; ++n)
            audioDev_->addItem(AudioDeviceNames[static_cast<size_t>(n)]);
        const int device = Theme->AudioDevice();
        audioDev_->setCurrentIndex(device >= 0 && device < AudioDeviceRows ? device : -1);
    });
    report.step(2, [this] {
        soundQuality_->clear();
        for (int n = 0; n < 3; ++n)
            soundQuality_->addItem(GetText(QStringLiteral("RecordQuality") + QString::number(n)));
    });
    report.step(3, [this] { soundQuality_->setCurrentIndex(QualityRow(Theme->RecordQuality())); });
    report.step(4, [this] {
        const int mode = Theme->RecordMode();
        if (mode != 1 && mode != 2) throw NumberedError(SubscriptError, "Subscript out of range");
        SoundMode(mode)->setChecked(true);
    });
    report.step(5, [this] {
        recDir(Theme->RecordFolder() ? 0 : 1)->setChecked(true);
        txtRecord_->setEnabled(recDir(1)->isChecked());
    });
    report.step(6, [this] {
        const QStringList inputs = RecordingInputNames();
        recDev_->addItems(inputs);
        const qint32 input = Theme->RecordDevice();
        recDev_->setCurrentIndex(input >= 0 && input < inputs.size() ? input : -1);
    });
}

void LyricOptions::ApplySettings() {
    if (!Theme) return;
    ErrorReport report(QStringLiteral("Options->ApplySettings"));
    report.step(1, [this] { Theme->SetAutoPlay(chAutoPlay_->checkState() != Qt::Unchecked); });
    // Mended: with no port chosen the MIDI device stays as it was (it became port 0).
    report.step(2, [this] {
        const int row = midiDev_->currentIndex();
        if (row >= 0 && static_cast<size_t>(row) + 1 < MidiPorts.size())
            Theme->SetMidiDevice(static_cast<qint16>(MidiPorts[static_cast<size_t>(row) + 1].Port));
    });
    report.step(3, [this] { storeDevices(); });
    report.step(5, [this] { Theme->SetRecordFolder(recDir(0)->isChecked()); });
    report.step(6, [this] {
        Theme->SetVoiceDirectory(VoiceFolderStored(txtRecord_->text(), ProgramDataDir()));
    });
    report.step(7, [this] { Theme->SetRecordQuality(QualityOfRow(soundQuality_->currentIndex())); });
    report.step(8, [this] { Theme->SetRecordMode(SoundMode(2)->isChecked() ? 2 : 1); });
    report.step(9, [this] { Theme->SetMonitor(monitors_->currentText()); });
    report.step(10, [this] {
        Theme->SetLyricsBackColor(CL(7));
        Theme->SetLyricsColor(CL(0));
        Theme->SetLyricsHighlightColor(CL(1));
        Theme->SetLyricsOutlineColor1(CL(2));
        Theme->SetLyricsOutlineColor2(CL(3));
        Theme->SetLyricsOutlineColor3(CL(4));
        Theme->SetLyricsOutlineColor4(CL(5));
    });
    report.step(11, [this] { Theme->SetLyricsOutlineWidth(TextNumber(outlineSize_->currentText())); });
    report.step(12, [this] { Theme->SetLyricsBallColor(CL(6)); });
    report.step(13, [this] {
        const QFont font = fLabel_->font();
        Theme->SetLyricsFont(fontName_);
        Theme->SetLyricsFontBold(font.bold());
        Theme->SetLyricsFontItalic(font.italic());
    });
    // The list offers sizes from 10 up, as the karaoke window's keys reach them.
    report.step(14, [this] { Theme->StoreLyricsFontSize(TextNumber(fntSize_->currentText())); });
    report.step(15, [this] { Theme->SetLyricsFontCharset(fontCharset_); });
    report.step(16, [this] {
        Theme->SetLyricsShowBall(checkBall_->checkState() != Qt::Unchecked);
        Theme->SetLyricsMode(chMode(1)->isChecked());
        Theme->SetShowLyricsTitle(chTitle_->checkState() != Qt::Unchecked);
        Theme->SetLyricsFitFont(fitText_->checkState() == Qt::Checked);
    });
    report.step(17, [this] {
        if (const auto mode = selected(modeOption_)) Theme->SetDisplayMode(qint16(*mode));
    });
    report.step(18, [this] { storePicture(); });
    report.step(19, [this] {
        if (const auto layout = selected(chLayout_)) Theme->SetLyricsPicLayout(qint16(*layout));
        if (const auto alignment = selected(alg_)) Theme->SetLyricsAlignment(qint16(*alignment));
    });
    report.step(20, [this] { updateKaraokeWindow(); });
}

// The sound card and the recording input: each stored only when its row differs.
// A new card takes the mixer, the recording inputs and its last microphone; then the input row
// chosen here wins when it differs. Without a row the input stays as it was.
void LyricOptions::storeDevices() {
    equalizer& voicePanel = form<MidiEq>().Equ();
    const int card = audioDev_->currentIndex();
    if (card != Theme->AudioDevice()) {
        Theme->SetAudioDevice(static_cast<qint16>(card));
        voicePanel.ChangeCard();
    }
    const int input = recDev_->currentIndex();
    if (input >= 0 && input != Theme->RecordDevice()) {
        Theme->SetRecordDevice(input);
        voicePanel.ChangeSource();
    }
}

// A path goes with the picture the preview shows; "default" and "empty" with theirs; an
// empty box changes neither.
void LyricOptions::storePicture() {
    const QString path = picPath_->text();
    if (!path.isEmpty() && path != Default && path != Empty) {
        const bool shown = !preview_.isNull();
        Theme->SetLyricsPicture(shown ? preview_ : builtInPicture());
        Theme->SetLyricsPicPath(shown ? path : Default);
    } else if (path == Empty) {
        Theme->SetLyricsPicture(QImage());
        Theme->SetLyricsPicPath(Empty);
    } else if (path == Default) {
        Theme->SetLyricsPicture(builtInPicture());
        Theme->SetLyricsPicPath(Default);
    }
}

// The label is drawn in the face the karaoke window draws for fontName_, and its caption names
// that face: a family the machine lacks is drawn in another, which the label must not hide.
QString LyricOptions::showFont(QFont font) {
    font = KaraokeFace(font, fontName_);
    fLabel_->setFont(font);
    return QFontInfo(font).family();
}

// Mended: a karaoke window that is not open is not opened for this; it takes the settings when
// it next opens.
void LyricOptions::updateKaraokeWindow() {
    if (!isLoaded<Lyric>()) return;
    Lyric& lyric = form<Lyric>();
    KaraokeFont = SettingsKaraokeFont();
    lyric.setFont(KaraokeFont);
    lyric.SetPicture();
    lyric.UpdateColors();
    if (Theme->LyricsFitFont() && LyricDisplayOn) lyric.FitLyrics();
    lyric.SetBackground(false, true);
}

void LyricOptions::cmdReset_Click(int index) {
    switch (index) {
    case 0: {
        const qint32 colours[] = {Rgb(125, 140, 189), Rgb(206, 221, 253), 0, 0, 0, 0,
                                  Rgb(255, 0, 0), Rgb(65, 78, 123)};
        for (int i = 0; i < 8; ++i)
            SetCL(i, colours[i]);
        break;
    }
    case 1: {
        modeOption(3)->setChecked(true);
        ALG(0)->setChecked(true);
        chMode(1)->setChecked(true);
        checkBall_->setCheckState(Qt::Unchecked);
        chTitle_->setCheckState(Qt::Checked);
        monitors_->setEditText(monitors_->count() > 0 ? monitors_->itemText(0) : QString());
        fntSize_->setEditText(QStringLiteral("16"));
        outlineSize_->setEditText(QStringLiteral("2"));
        for (const QString& name : ResetFonts) {
            if (!FontInstalled(name)) continue;
            fontName_ = name;
            fLabel_->setText(showFont(fLabel_->font()));
            break;
        }
        break;
    }
    case 2:
        picPath_->setText(Default);
        ShowPreview(builtInPicture());
        break;
    case 3:
        txtRecord_->setText(QStringLiteral("./Voice"));
        break;
    default:
        break;
    }
}

} // namespace canterel
