#pragma once

#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace canterel {

// An array whose element 0 is a blank placeholder and whose items are the elements 1 to n.
// Readers and the karaoke window walk 1..n; n = 0 means "nothing". The placeholder is always
// there, so the "empty" array still has one element.
template <typename T> class OneBasedArray {
public:
    OneBasedArray() : elements_(1) {}

    // n: the index of the last item, 0 when there are none.
    int UpperBound() const { return static_cast<int>(elements_.size()) - 1; }
    bool HasItems() const { return elements_.size() > 1; }

    T& operator[](int index) { return elements_.at(static_cast<size_t>(index)); }
    const T& operator[](int index) const { return elements_.at(static_cast<size_t>(index)); }

    // Element n; the placeholder when there are no items.
    T& Last() { return elements_.back(); }
    const T& Last() const { return elements_.back(); }

    void Append(T item) { elements_.push_back(std::move(item)); }

    // Back to the placeholder alone, blank again.
    void Clear() { elements_.assign(1, T{}); }

    // n + 1 elements, the new ones blank; the placeholder is kept.
    void Resize(int upperBound) {
        elements_.resize(static_cast<size_t>(std::max(0, upperBound)) + 1);
    }

    // Every element, the placeholder included (for sorts that move it like any other).
    std::vector<T>& Elements() { return elements_; }
    const std::vector<T>& Elements() const { return elements_; }

    bool operator==(const OneBasedArray&) const = default;

private:
    std::vector<T> elements_;
};

} // namespace canterel
