#include "framework/restart/RestartRequest.h"

#include <memory>

#include "engine/core/app/Application.h"

namespace {

// Lives as long as the waiting teardown: expires when it runs, and when an
// application goes with its safe-point actions unrun.
std::weak_ptr<int>& Waiting() {
    static std::weak_ptr<int> waiting;
    return waiting;
}

}  // namespace

bool RestartRequest::Ask(std::function<void()> teardown) {
    if (IsPending()) return false;
    engine::Application* application = engine::Application::TryCurrent();
    if (!application) {
        if (teardown) teardown();
        return true;
    }
    auto token = std::make_shared<int>(0);
    Waiting() = token;
    application->RunAtSafePoint([token = std::move(token), teardown = std::move(teardown)] {
        // Cleared first: a restart asked for while this one tears down is a new one.
        Waiting().reset();
        if (teardown) teardown();
    });
    return true;
}

bool RestartRequest::IsPending() { return !Waiting().expired(); }
