#pragma once
// One count of every change that can move, resize or redraw anything in the
// UI: rectangle values, parents and sibling order, objects and components
// turning on or off, graphics, texts, canvas groups, canvases and layout
// settings. The layout pass and the draw list run again only when it moved
// since they last ran, so an idle UI costs next to nothing.
//
// Everything on the UI is touched on the main thread only.
#include <cstdint>
#include <utility>

namespace engine {

class UiChanges {
public:
    static void Mark() { ++Count(); }
    static std::uint64_t Stamp() { return Count(); }

    // Assigns and marks a change when the value differs.
    template <class T, class U>
    static bool Assign(T& field, U&& value) {
        if (field == value) return false;
        field = std::forward<U>(value);
        Mark();
        return true;
    }

private:
    static std::uint64_t& Count() {
        static std::uint64_t count = 0;
        return count;
    }
};

}  // namespace engine
