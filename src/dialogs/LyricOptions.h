#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace canterel {

class LinkLabel;

// The zero-based page the preferences dialog opens on. Its openers set it before they create
// the dialog.
extern qint16 PrefsTab;
// PrefsTab as at start.
void ResetPrefsTab();
enum PreferencesPage : qint16 {
    ProductPage = 0,
    GeneralPage = 1,
    AudioPage = 2,
    ColorsPage = 3,
    PicturePage = 4,
    ShortcutsPage = 5
};

// The preferences dialog: six pages over the settings object. The controls hold the edited
// values; nothing reaches the settings until OK or Accept applies them, and the karaoke window
// follows at once. One instance through form<LyricOptions>(); closing destroys it.
class LyricOptions : public QDialog {
    Q_OBJECT
public:
    explicit LyricOptions(QWidget* parent = nullptr);
    ~LyricOptions() override;

    // The buttons.
    void OK_Click();
    void Zastosuj_Click();
    void Anuluj_Click();
    // RESET of a page: 0 Colors, 1 General, 2 Picture, 3 Audio.
    void cmdReset_Click(int index);
    void deft_Click();
    void bClear_Click();
    void RecBrowse_Click();
    // The "..." buttons: 0 to 7 the colour swatches, 8 the picture file, 10 the font.
    void BRS_Click(int index);
    // The product page's links: 0 the web site, 1 the support mail.
    void address_Click(int index);

    // True when an installed font family has exactly this name.
    static bool FontInstalled(const QString& name);

    // The controls, by their names.
    QTabWidget* TB() const { return tabs_; }
    QWidget* TABA(int page) const { return pages_.at(static_cast<size_t>(page - 1)); }
    QLabel* LB(int index) const;
    QGroupBox* rm(int index) const { return groups_.at(static_cast<size_t>(index)); }
    QLabel* sh(int index) const { return keys_.at(static_cast<size_t>(index)); }
    QLabel* tt(int index) const { return tt_.at(static_cast<size_t>(index)); }
    LinkLabel* address(int index) const { return address_.at(static_cast<size_t>(index)); }
    QRadioButton* modeOption(int index) const { return modeOption_.at(static_cast<size_t>(index)); }
    QRadioButton* ALG(int index) const { return alg_.at(static_cast<size_t>(index)); }
    QRadioButton* chMode(int index) const { return chMode_.at(static_cast<size_t>(index)); }
    QRadioButton* chLayout(int index) const { return chLayout_.at(static_cast<size_t>(index)); }
    QRadioButton* SoundMode(int index) const { return soundMode_.at(static_cast<size_t>(index - 1)); }
    QRadioButton* recDir(int index) const { return recDir_.at(static_cast<size_t>(index)); }
    QCheckBox* CheckBall() const { return checkBall_; }
    QCheckBox* chTitle() const { return chTitle_; }
    QCheckBox* chAutoPlay() const { return chAutoPlay_; }
    QCheckBox* FitText() const { return fitText_; }
    QLabel* fLabel() const { return fLabel_; }
    QComboBox* fntSize() const { return fntSize_; }
    QComboBox* outlineSize() const { return outlineSize_; }
    QComboBox* Monitors() const { return monitors_; }
    QComboBox* AudioDev() const { return audioDev_; }
    QComboBox* midiDev() const { return midiDev_; }
    QComboBox* RecDev() const { return recDev_; }
    QComboBox* SoundQuality() const { return soundQuality_; }
    QLineEdit* txtRecord() const { return txtRecord_; }
    QLineEdit* PicPath() const { return picPath_; }
    // The swatch colour of CL(i) as a settings colour (red + 256 green + 65536 blue).
    qint32 CL(int index) const { return swatch_.at(static_cast<size_t>(index)); }
    void SetCL(int index, qint32 colour);
    // The picture the preview shows; a null image for none.
    const QImage& Preview() const { return preview_; }
    void ShowPreview(const QImage& picture);
    QPushButton* OK() const { return ok_; }
    QPushButton* Zastosuj() const { return accept_; }
    QPushButton* Anuluj() const { return cancel_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Making the pages (LyricOptionsPages.cpp).
    void buildPages();
    QWidget* productPage();
    QWidget* generalPage();
    QWidget* audioPage();
    QWidget* colorsPage();
    QWidget* picturePage();
    QWidget* shortcutsPage();
    QLabel* caption(int index);
    QGroupBox* group(int index);

    // The load step and its captions (LyricOptions.cpp).
    void Form_Load();
    void setCaptions();
    void listMidiPorts();
    void Form_Unload();

    // Showing and storing the values (LyricOptionsValues.cpp).
    void SetValues();
    void SetAudio();
    void ApplySettings();
    void storeDevices();
    void storePicture();
    void updateKaraokeWindow();
    // Draws the font label in the face the karaoke window draws for fontName_ (size, bold and
    // italic from `font`); the name of that face.
    QString showFont(QFont font);

    QTabWidget* tabs_;
    std::array<QWidget*, 6> pages_{};
    std::array<QGroupBox*, 14> groups_{};
    std::array<QLabel*, 50> labels_{};
    std::array<QLabel*, 30> keys_{};
    std::array<QLabel*, 3> tt_{};
    std::array<LinkLabel*, 2> address_{};
    std::array<QRadioButton*, 4> modeOption_{};
    std::array<QRadioButton*, 3> alg_{};
    std::array<QRadioButton*, 2> chMode_{};
    std::array<QRadioButton*, 3> chLayout_{};
    std::array<QRadioButton*, 2> soundMode_{};
    std::array<QRadioButton*, 2> recDir_{};
    QCheckBox* checkBall_ = nullptr;
    QCheckBox* chTitle_ = nullptr;
    QCheckBox* chAutoPlay_ = nullptr;
    QCheckBox* fitText_ = nullptr;
    QLabel* fLabel_ = nullptr;
    QComboBox* fntSize_ = nullptr;
    QComboBox* outlineSize_ = nullptr;
    QComboBox* monitors_ = nullptr;
    QComboBox* audioDev_ = nullptr;
    QComboBox* midiDev_ = nullptr;
    QComboBox* recDev_ = nullptr;
    QComboBox* soundQuality_ = nullptr;
    QLineEdit* txtRecord_ = nullptr;
    QLineEdit* picPath_ = nullptr;
    QLabel* previewBox_ = nullptr;
    QImage preview_;
    QString fontName_; // the karaoke font's name as the settings keep it
    qint32 fontCharset_ = 0;
    std::array<qint32, 8> swatch_{};
    std::array<QLabel*, 8> swatchBox_{};
    std::array<QPushButton*, 4> reset_{};
    QPushButton* deft_ = nullptr;
    QPushButton* bClear_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* accept_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool unloaded_ = false;
};

// Opens the preferences anew on `page` (an open dialog is closed first, so the page always
// shows): modally or modeless.
void OpenPreferences(PreferencesPage page, bool modal);

} // namespace canterel
