#pragma once

#include <QString>
#include <QStringList>

namespace canterel {

// The names a box gives of a run that may be very long (rows of a list, files): the first few,
// each cut short, and how many there are in all, so that the box fits the screen however many
// there are and costs nothing for the names it does not show.
class ShownNames {
public:
    static constexpr qsizetype Shown = 10;

    // A name (a text may be millions of characters: it is cut), and why, when there is a reason
    // to give beside it; only the first Shown are kept, the others only counted.
    void Add(const QString& name, const QString& why = QString());

    bool IsEmpty() const { return count_ == 0; }
    qsizetype Count() const { return count_; }

    // The names kept, each on its own line, then "... (N)" with the count of all when there were
    // more.
    QStringList Lines() const;

private:
    QStringList kept_;
    qsizetype count_ = 0;
};

} // namespace canterel
