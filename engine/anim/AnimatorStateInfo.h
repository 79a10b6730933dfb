#pragma once
// What an animator layer is playing: the state, its length, and how far in
// it is. normalizedTime counts lengths played (its whole part is the number
// of loops done; a state of no length reads 1 at once).
#include <string>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    std::string name;      // "sit@drink"
    std::string fullPath;  // the state under its sub-state machines: "Drink/sit@drink"
    float length = 0.0f;   // seconds
    bool loop = false;
    float normalizedTime = 0.0f;

    bool IsName(std::string_view state) const { return !state.empty() && (state == name || state == fullPath); }
};

}  // namespace engine
