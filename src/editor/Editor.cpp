#include "editor/Editor.h"

namespace canterel {

bool EditorOpen = false;
QString EditFile;

Editor::Editor(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Editor"));
    EditorOpen = true;
}

Editor::~Editor() {
    EditorOpen = false;
}

} // namespace canterel
