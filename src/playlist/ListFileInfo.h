#pragma once

#include "playlist/PlaylistFiles.h"

#include <QHash>
#include <QString>

namespace canterel {

// Whether `path` names a regular file, by the bytes it keeps: one stat. A path as long as the
// system's longest (PATH_MAX bytes; a character is at least one) names none, and is not handed to
// it: a list's line of millions of characters would cost copies of itself for nothing.
bool IsFileAt(const QString& path);

// Time and name of an existing, readable file replace the list's own. Each file is read once
// for a whole list: a list may name one song many times.
class ListFileInfo {
public:
    void Apply(PlaylistEntry& entry);

private:
    struct Tags {
        bool readable = false;
        QString time;
        QString name; // artist and title, or either; empty for neither
    };

    static Tags Read(const QString& path);

    QHash<QString, Tags> read_;
};

} // namespace canterel
