#include "playlist/FlatList.h"

namespace canterel {

FlatList::FlatList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MMLISTA"));
}

void FlatList::SetListIndex(int index) {
    listIndex_ = valid(index) ? index : -1;
}

QString FlatList::ListPath(int index) const {
    return valid(index) ? entries_[static_cast<size_t>(index)].path : QString();
}

void FlatList::SetListPath(int index, const QString& path) {
    if (valid(index)) entries_[static_cast<size_t>(index)].path = path;
}

void FlatList::Clear() {
    entries_.clear();
    listIndex_ = -1;
    CurrentPlaying = -1;
}

void FlatList::AddItem(const QString& text, const QString& time, const QString& path) {
    entries_.push_back({text, time, path});
}

} // namespace canterel
