#pragma once
// State that belongs to one running Application without the Application
// knowing about it (input, the UI runtime, loaded pictures). The state is
// owned by a frame hook of that application, so it lives exactly as long as
// the application does; a later application at the same address gets a new
// one because the old one has expired.
#include <map>
#include <memory>

#include "engine/core/app/Application.h"

namespace engine {

template <class T>
class PerApplication {
public:
    // The state of app, made (and its owning hook registered) on first use.
    static T& For(Application& app) {
        auto& registry = Registry();
        if (auto it = registry.find(&app); it != registry.end()) {
            if (std::shared_ptr<T> alive = it->second.lock()) return *alive;
        }
        auto created = std::make_shared<T>(app);
        registry[&app] = created;
        T& ref = *created;
        app.AddLateFrameHook([owner = std::move(created)] { owner->OnLateFrame(); });
        return ref;
    }
    // The state of app when it was made already; null otherwise.
    static T* Find(const Application& app) {
        auto& registry = Registry();
        auto it = registry.find(&app);
        if (it == registry.end()) return nullptr;
        std::shared_ptr<T> alive = it->second.lock();
        return alive.get();
    }
    // Null when there is no current application.
    static T* ForCurrent() {
        Application* app = Application::TryCurrent();
        return app ? &For(*app) : nullptr;
    }

private:
    static std::map<const Application*, std::weak_ptr<T>>& Registry() {
        static std::map<const Application*, std::weak_ptr<T>> registry;
        return registry;
    }
};

}  // namespace engine
