#include "devtools/samples/reactive/Disposable.h"

namespace rx {

Disposable::Disposable(std::function<void()> dispose) : state_(std::make_shared<State>()) {
    state_->dispose = std::move(dispose);
}

void Disposable::Dispose() const {
    if (!state_ || state_->disposed) return;
    state_->disposed = true;
    // Drop the callback after running it: it may hold the last reference to what it ends.
    std::function<void()> dispose = std::move(state_->dispose);
    if (dispose) dispose();
}

void CompositeDisposable::Dispose() {
    std::vector<Disposable> items;
    items.swap(items_);
    for (const Disposable& item : items) item.Dispose();
}

}  // namespace rx
