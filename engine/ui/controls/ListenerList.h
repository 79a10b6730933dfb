#pragma once
// The listeners of a UI event (a button's click, a toggle's value change).
// Listeners have identity (see engine::Delegate): removing one removes every
// equal entry, so the game's remove-then-add wiring leaves exactly one.
// Invoking calls the listeners present when the call began, in the order
// they were added. A copy of a component starts without listeners: the
// listeners belong to the code that added them, not to the template.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/base/LogSink.h"
#include "engine/core/util/Delegate.h"

namespace engine {

template <class... Args>
class ListenerList {
public:
    using Listener = Delegate<void(Args...)>;

    ListenerList() = default;
    ListenerList(const ListenerList&) {}
    ListenerList& operator=(const ListenerList&) { return *this; }

    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    void RemoveListener(const Listener& listener) {
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                        [&](const Listener& l) { return l.Equals(listener); }),
                         listeners_.end());
    }
    void RemoveAllListeners() { listeners_.clear(); }
    bool Contains(const Listener& listener) const {
        return std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.Equals(listener); });
    }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        const std::vector<Listener> snapshot = listeners_;
        for (const auto& listener : snapshot) {
            // One failing listener must not keep the others from running or escape into the frame loop.
            try {
                listener(args...);
            } catch (const std::exception& error) {
                LogSink::Write(LogSeverity::Error, std::string("UI listener failed: ") + error.what());
            }
        }
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
