#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;

namespace canterel {

// The MIDI information window: a song file's path, its three "@T" titles, its tempo, time
// signature and total length. Opened by the player's file-information command for a MIDI
// entry; it fills itself once and does not follow later songs.
class MIDIInfo : public QWidget {
    Q_OBJECT

public:
    explicit MIDIInfo(QWidget* parent = nullptr);

    // The window's load: shows the window, then reads the file at `path` (the information
    // command passes InfoTag's file) into its labels.
    void Load(const QString& path);

    // The path as it fits 265 pixels of the window's font: whole when it fits, otherwise its
    // folder cut from the right before "..." and the file name; when "..." and the name alone
    // do not fit, the name is elided in its middle.
    QString ShortenPath(const QString& path) const;

    QLabel* Filepath() const { return filepath_; }
    QLabel* lT(int index) const { return titles_[index]; }
    QLabel* lblTempo() const { return tempo_; }
    QLabel* lblMeasure() const { return measure_; }
    QLabel* lblLength() const { return length_; }

private:
    static QLabel* label(QWidget* parent, const char* name, const QString& text);

    QLabel* filepath_;
    QLabel* titles_[3];
    QGroupBox* frame_;
    QLabel* tempo_;
    QLabel* measure_;
    QLabel* length_;
};

} // namespace canterel
