#pragma once
// The downloader's callback types and the field that holds a combination of
// them. Lengths are 64-bit: files over 2 GiB report their true size; a length
// of -1 means the server did not say.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/util/Delegate.h"

using OnDownloadBegin = engine::Delegate<void(std::int64_t fileLength)>;
using OnDownloadProgress = engine::Delegate<void(std::int64_t bytesSoFar, std::int64_t fileLength)>;
using OnDownloadError = engine::Delegate<void(const std::string& message)>;
using OnDownloadFinished =
    engine::Delegate<void(const std::string& fileName, std::int64_t bytesSoFar, std::int64_t fileLength)>;

// Handlers combined in the order they were added. Adding and removing swap
// the whole list in one compare-and-swap, so a reader on any thread sees
// either the old list or the new one, never a half-changed one.
template <class D>
class DelegateField {
public:
    DelegateField() = default;
    DelegateField(D handler) { Set(std::move(handler)); }  // NOLINT: a field from one handler
    DelegateField(const DelegateField& other) : list_(other.list_.load()) {}
    DelegateField& operator=(const DelegateField& other) {
        list_.store(other.list_.load());
        return *this;
    }

    // An empty delegate empties the field.
    void Set(D handler) {
        list_.store(handler ? std::make_shared<const List>(List{std::move(handler)}) : nullptr);
    }
    void Add(const D& handler) {
        if (!handler) return;
        Swap([&](const List* old) {
            List grown = old ? *old : List{};
            grown.push_back(handler);
            return grown;
        });
    }
    // The last handler equal to the given one goes, as with combined delegates.
    void Remove(const D& handler) {
        Swap([&](const List* old) {
            List shrunk = old ? *old : List{};
            for (auto it = shrunk.rbegin(); it != shrunk.rend(); ++it) {
                if (it->Equals(handler)) {
                    shrunk.erase(std::next(it).base());
                    break;
                }
            }
            return shrunk;
        });
    }
    void Clear() { list_.store(nullptr); }
    bool IsEmpty() const {
        const auto list = list_.load();
        return !list || list->empty();
    }

    template <class... Args>
    void Invoke(Args&&... args) const {
        const auto list = list_.load();  // handlers added or removed meanwhile wait for the next call
        if (!list) return;
        for (const D& handler : *list) handler(args...);
    }

private:
    using List = std::vector<D>;

    template <class Change>
    void Swap(Change change) {
        auto old = list_.load();
        for (;;) {
            List next = change(old.get());
            auto made = next.empty() ? nullptr : std::make_shared<const List>(std::move(next));
            if (list_.compare_exchange_weak(old, made)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
};
