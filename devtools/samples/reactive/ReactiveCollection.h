/*
 * Changes the list first and notifies afterwards, so an observer that reads the collection finds
 * the change already made. The item event goes out before the new count, and both run inside the
 * Add or Remove call.
 */
#pragma once
// A list that tells its observers about additions, removals and count changes.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "devtools/samples/reactive/Subject.h"

namespace rx {

template <class T>
struct CollectionEvent {
    // For an addition this is the new last position; for a removal it is the position held before
    // erasing.
    std::size_t Index = 0;
    T Value{};
};

template <class T>
class ReactiveCollection {
public:
    void Add(T value) {
        items_.push_back(value);
        adds_.OnNext({items_.size() - 1, std::move(value)});
        counts_.OnNext(static_cast<int>(items_.size()));
    }
    // False when the value is not in the list.
    bool Remove(const T& value) {
        // Only the first match goes: removing 7 from {5, 7, 7} reports index 1, then count 2.
        const auto it = std::find(items_.begin(), items_.end(), value);
        if (it == items_.end()) return false;
        const std::size_t index = static_cast<std::size_t>(it - items_.begin());
        // Taken out before erase, which would otherwise destroy the value the event has to carry.
        T removed = std::move(*it);
        items_.erase(it);
        removes_.OnNext({index, std::move(removed)});
        counts_.OnNext(static_cast<int>(items_.size()));
        return true;
    }
    std::size_t Count() const { return items_.size(); }
    const std::vector<T>& Items() const { return items_; }

    Subject<CollectionEvent<T>>& ObserveAdd() { return adds_; }
    Subject<CollectionEvent<T>>& ObserveRemove() { return removes_; }
    Subject<int>& ObserveCountChanged() { return counts_; }

private:
    std::vector<T> items_;
    Subject<CollectionEvent<T>> adds_;
    Subject<CollectionEvent<T>> removes_;
    Subject<int> counts_;
};

}  // namespace rx
