/*
 * Keeps one table of 32 layer names shared by the whole program, where a name's index is its layer
 * number and an empty entry is an unnamed layer.
 */
#include "engine/core/object/Layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Without this an empty name would match the first unnamed entry.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

bool Layers::SetLayerName(int layer, std::string name) {
    // Keeps the built-in names, and the unnamed entries among them, from being changed.
    if (layer < 8 || layer >= 32) return false;
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

}  // namespace engine
