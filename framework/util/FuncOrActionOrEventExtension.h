#pragma once
// Runs a callback only when one is set, and tells whether it ran.
#include <functional>
#include <utility>

class FuncOrActionOrEventExtension {
public:
    template <class F, class... Args>
    static bool InvokeGracefully(const F& callback, Args&&... args) {
        if (!callback) return false;
        std::invoke(callback, std::forward<Args>(args)...);
        return true;
    }
};
