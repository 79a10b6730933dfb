#pragma once
// A hot source: every value pushed reaches the observers subscribed at that
// moment, in subscription order. An observer may dispose any subscription,
// its own included, while a value is being delivered.
#include <functional>
#include <memory>
#include <vector>

#include "devtools/samples/reactive/Disposable.h"

namespace rx {

template <class T>
class Subject {
public:
    using Observer = std::function<void(const T&)>;

    Disposable Subscribe(Observer observer) {
        auto entry = std::make_shared<Entry>(Entry{std::move(observer), true});
        entries_->push_back(entry);
        std::weak_ptr<std::vector<std::shared_ptr<Entry>>> list = entries_;
        return Disposable([list, entry] {
            entry->alive = false;
            if (auto entries = list.lock()) std::erase(*entries, entry);
        });
    }

    void OnNext(const T& value) {
        const auto entries = *entries_;
        for (const auto& entry : entries) {
            if (entry->alive) entry->observer(value);
        }
    }

    std::size_t ObserverCount() const { return entries_->size(); }

private:
    struct Entry {
        Observer observer;
        bool alive;
    };
    std::shared_ptr<std::vector<std::shared_ptr<Entry>>> entries_ =
        std::make_shared<std::vector<std::shared_ptr<Entry>>>();
};

}  // namespace rx
