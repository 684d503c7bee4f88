#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace canterel {

// The playlist's list control: numbered entries with a title, a time and a file path, one
// selected and one drawn as playing.
class FlatList : public QWidget {
    Q_OBJECT
public:
    explicit FlatList(QWidget* parent = nullptr);

    // The selected entry, -1 for none.
    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index);
    int ListCount() const { return static_cast<int>(entries_.size()); }
    // The file path of an entry; "" outside the list.
    QString ListPath(int index) const;
    void SetListPath(int index, const QString& path);
    // The entry drawn as playing, -1 for none.
    qint16 CurrentPlaying = -1;

    void Clear();
    void AddItem(const QString& text, const QString& time, const QString& path);

private:
    struct Entry {
        QString text;
        QString time;
        QString path;
    };
    bool valid(int index) const { return index >= 0 && index < ListCount(); }

    std::vector<Entry> entries_;
    int listIndex_ = -1;
};

} // namespace canterel
