#pragma once

#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace canterel {

// An array whose element 0 is a blank placeholder and whose items are the elements 1 to n.
// Readers and the karaoke window walk 1..n; n = 0 means "nothing". The placeholder is always
// there, so the "empty" array still has one element.
//
// A copy shares the elements until one of the two is changed: the editor hands its working list
// to the player after every edit, and two copies of a long song's lyrics would cost twice the
// memory. Reading never copies; every change goes through the Writable calls, which take a
// private copy first when the elements are shared. A reference they return is good until the
// array is copied or changed again.
//
// Revision() tells a reader that keeps something worked out from the elements whether they may
// have changed since: every call that can change them takes the array to a new revision.
template <typename T> class OneBasedArray {
public:
    OneBasedArray() : elements_(Blank()) {}
    OneBasedArray(const OneBasedArray&) = default;
    OneBasedArray& operator=(const OneBasedArray& other) {
        elements_ = other.elements_;
        ++revision_;
        return *this;
    }
    // The array moved from holds the placeholder alone.
    OneBasedArray(OneBasedArray&& other) noexcept
        : elements_(std::exchange(other.elements_, Blank())), revision_(other.revision_) {
        ++other.revision_;
    }
    OneBasedArray& operator=(OneBasedArray&& other) noexcept {
        if (this != &other) {
            elements_ = std::exchange(other.elements_, Blank());
            ++revision_;
            ++other.revision_;
        }
        return *this;
    }

    quint64 Revision() const { return revision_; }

    // n: the index of the last item, 0 when there are none.
    int UpperBound() const { return static_cast<int>(elements_->size()) - 1; }
    bool HasItems() const { return elements_->size() > 1; }

    const T& operator[](int index) const { return elements_->at(static_cast<size_t>(index)); }
    T& Writable(int index) { return Own().at(static_cast<size_t>(index)); }

    // Element n; the placeholder when there are no items.
    const T& Last() const { return elements_->back(); }
    T& WritableLast() { return Own().back(); }

    void Append(T item) { Own().push_back(std::move(item)); }

    // `item` becomes element `index` and the ones from there move up by one.
    void Insert(int index, T item) {
        const auto at = static_cast<std::ptrdiff_t>(index);
        ++revision_;
        if (elements_.use_count() == 1) {
            elements_->insert(elements_->begin() + at, std::move(item));
            return;
        }
        // One copy with the item in place, not a copy that then grows.
        auto copy = std::make_shared<std::vector<T>>();
        copy->reserve(elements_->size() + 1);
        copy->insert(copy->end(), elements_->begin(), elements_->begin() + at);
        copy->push_back(std::move(item));
        copy->insert(copy->end(), elements_->begin() + at, elements_->end());
        elements_ = std::move(copy);
    }

    // Element `index` of this array and of `other` becomes `item`. Two arrays that share their
    // elements with no third one keep sharing them: the element is written in place.
    void SetBoth(OneBasedArray& other, int index, const T& item) {
        if (elements_ == other.elements_ && elements_.use_count() == 2) {
            elements_->at(static_cast<size_t>(index)) = item;
            ++revision_;
            ++other.revision_;
            return;
        }
        Writable(index) = item;
        other.Writable(index) = item;
    }

    // Back to the placeholder alone, blank again (the memory of the items is given back).
    void Clear() {
        elements_ = Blank();
        ++revision_;
    }

    // n + 1 elements, the new ones blank; the placeholder is kept.
    void Resize(int upperBound) { Own().resize(static_cast<size_t>(std::max(0, upperBound)) + 1); }

    // Every element, the placeholder included (for sorts that move it like any other).
    const std::vector<T>& Elements() const { return *elements_; }
    std::vector<T>& WritableElements() { return Own(); }

    // The two arrays hold the same elements, not copies of them.
    bool SharesWith(const OneBasedArray& other) const { return elements_ == other.elements_; }

    bool operator==(const OneBasedArray& other) const {
        return elements_ == other.elements_ || *elements_ == *other.elements_;
    }

private:
    // The placeholder alone, shared by every array that holds nothing else.
    static const std::shared_ptr<std::vector<T>>& Blank() {
        static const std::shared_ptr<std::vector<T>> blank = std::make_shared<std::vector<T>>(1);
        return blank;
    }

    // Every change goes through here (or sets a new revision itself).
    std::vector<T>& Own() {
        ++revision_;
        if (elements_.use_count() > 1) elements_ = std::make_shared<std::vector<T>>(*elements_);
        return *elements_;
    }

    std::shared_ptr<std::vector<T>> elements_;
    quint64 revision_ = 0;
};

} // namespace canterel
