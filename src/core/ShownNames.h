#pragma once

#include <QString>
#include <QStringList>

namespace canterel {

// The names a box gives of a run that may be very long (rows of a list, files): the first few,
// each cut short, and how many more there are, so that the box fits the screen however many
// there are and costs nothing for the names it does not show.
class ShownNames {
public:
    static constexpr qsizetype Shown = 10;

    // A name (a text may be millions of characters: it is cut), and why, when there is a reason
    // to give beside it; only the first Shown are kept, the others only counted.
    void Add(const QString& name, const QString& why = QString());

    bool IsEmpty() const { return count_ == 0; }
    qsizetype Count() const { return count_; }

    // The names kept, each on its own line, then "... and N more" in the language of the user
    // interface, with its digit grouping, when there were more.
    QStringList Lines() const;

private:
    QStringList kept_;
    qsizetype count_ = 0;
};

// Files a box names by their paths (songs gone with the drive that held them): a single file by
// its path; several by the folder they all lie in, once, and each one's path within it.
class ShownFiles {
public:
    void Add(const QString& path);

    bool IsEmpty() const { return names_.IsEmpty(); }
    qsizetype Count() const { return names_.Count(); }

    // The one file's path; or the folder the files share (ending in "/"), then the first files'
    // paths within it, each indented, and how many more there are.
    QStringList Lines() const;

private:
    ShownNames names_;  // the whole paths of the first files
    QStringList paths_; // the same, uncut, to be shown within the folder
    QString folder_;    // the folder that holds every file added, with its "/"
};

} // namespace canterel
