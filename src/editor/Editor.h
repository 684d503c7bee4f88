#pragma once

#include <QString>
#include <QWidget>

namespace canterel {

// True while the lyrics editor window is loaded.
extern bool EditorOpen;

// The media file the lyrics editor saves into.
extern QString EditFile;

// The lyrics editor window; one instance, through form<Editor>(). While it is loaded, stop only
// rewinds the song so that the editor keeps working on it.
class Editor : public QWidget {
    Q_OBJECT
public:
    explicit Editor(QWidget* parent = nullptr);
    ~Editor() override;
};

} // namespace canterel
