/*
 * Keeps setters in one process-wide map keyed by component and property name, which Register fills
 * and Find searches.
 */
#include "engine/anim/AnimatedProperties.h"

#include <map>
#include <utility>

namespace engine {
namespace {

using Key = std::pair<std::string, std::string>;

// Built on first use, so registering works even from another file's static initialiser.
std::map<Key, AnimatedProperties::Setter>& Table() {
    static std::map<Key, AnimatedProperties::Setter> table;
    return table;
}

}  // namespace

void AnimatedProperties::Register(std::string component, std::string property, Setter setter) {
    Table()[Key{std::move(component), std::move(property)}] = std::move(setter);
}

const AnimatedProperties::Setter* AnimatedProperties::Find(std::string_view component, std::string_view property) {
    auto it = Table().find(Key{std::string(component), std::string(property)});
    // Adding other pairs leaves this pointer valid, as map entries do not move.
    return it == Table().end() ? nullptr : &it->second;
}

}  // namespace engine
