#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace canterel {

class MP3Class;

// The file information window: the MPEG properties and both ID3 tags of one playlist entry,
// edited and written back into the file. Created for one showing; the player shows it modally.
class frmInfo : public QDialog {
    Q_OBJECT
public:
    // `tag` is the entry's information object and `index` its playlist row; both outlive the
    // window.
    frmInfo(MP3Class& tag, int index, QWidget* parent = nullptr);

    // Fills every field from the file, its tags read again.
    void ReadInfo();

    QLineEdit* Filepath() const { return filepath_; }
    QLabel* MPEGfo() const { return mpegfo_; }
    QCheckBox* Check1() const { return check1_; }
    QCheckBox* Check2() const { return check2_; }
    QLineEdit* Track1() const { return track1_; }
    QLineEdit* Track2() const { return track2_; }
    QLineEdit* ID1(int index) const { return id1_.at(index); }
    // ID2(4), the comment, takes several lines; the others are one-line boxes.
    QWidget* ID2(int index) const;
    QString ID2Text(int index) const;
    void SetID2Text(int index, const QString& text);
    QComboBox* Combo1() const { return combo1_; }
    QComboBox* Combo2() const { return combo2_; }
    QPushButton* IDBtn(int index) const { return buttons_.at(index); }

signals:
    // A save succeeded: the playlist row `index` is to show `text`.
    void RowTextChanged(int index, const QString& text);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QGroupBox* buildId3v1Group();
    QGroupBox* buildMpegGroup();
    QGroupBox* buildId3v2Group();
    void fillGenres();
    void readId3v1();
    void readId3v2();
    void IDBtn_Click(int index);
    void Check1_Click();
    void Check2_Click();
    void copyToId3v1();
    void copyFromId3v1();
    void SaveTags();
    void codeGenre();
    void putLabels();
    void selectWholeText(QObject* box);

    MP3Class& tag_;
    int index_;
    QLineEdit* filepath_;
    QCheckBox* check1_;
    QCheckBox* check2_;
    QLineEdit* track1_;
    QLineEdit* track2_;
    std::array<QLineEdit*, 5> id1_{};
    std::array<QLineEdit*, 10> id2_{}; // index 4 stays empty: the comment is comment2_
    QPlainTextEdit* comment2_;
    QComboBox* combo1_;
    QComboBox* combo2_;
    QLabel* mpegfo_;
    std::array<QPushButton*, 5> buttons_{};
};

} // namespace canterel
