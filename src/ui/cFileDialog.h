#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace canterel {

// The open, save, font and colour dialogs as one object: a caller sets the properties, shows
// one dialog and reads the results back from the properties. Made for one use.
class cFileDialog {
public:
    // The multiple-selection flag of `flags`: the open dialog then takes several files.
    static constexpr qint32 AllowMultiSelect = 0x200;
    // The failure number of a cancelled open or save dialog while CancelError is set.
    static constexpr int CancelErrorNumber = 32755;

    QString FontName;
    bool FontUnderline = false;
    bool FontBold = false;
    bool FontItalic = false;
    qint16 FontSize = 0;
    qint32 FontCharset = 0;
    qint32 RGBColor = 0; // red + 256 green + 65536 blue
    // Set: a cancelled open or save dialog fails with CancelErrorNumber. A cancelled font or
    // colour dialog sets it.
    bool CancelError = false;
    // The preset name and the result of the open and save dialogs. Several files chosen at once
    // come as the folder, a NUL, and each name followed by a NUL; one file as its full path and
    // a NUL.
    QString Filename;
    // Pairs of a description and its patterns, each part ended by "|" (or ":"), such as
    // "Audio files|*.mp3;*.ogg".
    QString Filter;
    QString DialogTitle;
    qint32 flags = 0;
    QWidget* hWnd = nullptr; // the owner of the dialogs
    QString InitDir;

    void ShowOpen();
    void ShowSave();
    void ShowFont();
    void ShowColor();

    // The files of a multiple-selection result, in dialog order: a single name as it stands;
    // several names with the folder in front, each only when the file exists and is not empty.
    QStringList ChosenFiles() const;

    // The filter in the form Qt's dialogs take, each pattern named once: "Audio files|*.mp3;*.ogg"
    // gives "Audio files (*.mp3 *.ogg)", filters joined by ";;". A pattern list the description
    // holds itself, as in "Lyrics files (*.lrs)|*.lrs", is dropped from it; a description that is
    // only the patterns, as in "*.LRC;|*.lrc;", gives the patterns alone.
    QString QtFilter() const;
    static QString QtFilterOf(const QString& filter);

private:
    QString StartPath() const;
};

// `folder` when it is a folder on disk; else nothing. A dialog given a folder that is not there
// takes its last name for a file name and offers it in the name box; given nothing, it opens
// where it opens by itself: the folder a dialog of this run showed last, else the working one.
QString ExistingFolder(const QString& folder);

} // namespace canterel
