/*
 * Holds one process-wide resolution behind a mutex, so that a returned copy has its three numbers
 * from the same setting.
 */
#include "engine/io/Screen.h"

#include <mutex>

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    Resolution resolution;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

Resolution Screen::CurrentResolution() {
    auto& state = Current();
    std::lock_guard lock(state.mutex);
    return state.resolution;
}

bool Screen::SetResolution(const Resolution& resolution) {
    // One bad number refuses the whole resolution: 1080 x 0 at 60 changes nothing.
    if (resolution.width < 1 || resolution.height < 1 || resolution.refreshRate < 1) return false;
    auto& state = Current();
    std::lock_guard lock(state.mutex);
    state.resolution = resolution;
    return true;
}

}  // namespace engine
