#pragma once
// A subscription's handle: disposing it ends the subscription once; copies
// share it. CompositeDisposable collects handles to end them together.
#include <functional>
#include <memory>
#include <vector>

namespace rx {

class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> dispose);

    void Dispose() const;
    bool IsDisposed() const { return !state_ || state_->disposed; }

private:
    struct State {
        std::function<void()> dispose;
        bool disposed = false;
    };
    std::shared_ptr<State> state_;
};

class CompositeDisposable {
public:
    ~CompositeDisposable() { Dispose(); }
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    void Add(Disposable disposable) { items_.push_back(std::move(disposable)); }
    // Ends every collected subscription and forgets them.
    void Dispose();
    void Clear() { Dispose(); }
    std::size_t Count() const { return items_.size(); }

private:
    std::vector<Disposable> items_;
};

}  // namespace rx
