#pragma once
// Render layers by name. The built-in ones: "Default" 0, "TransparentFX" 1,
// "Ignore Raycast" 2, "Water" 4, "UI" 5; others can be named in 8..31.
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer.
    static std::string LayerToName(int layer);
    static bool SetLayerName(int layer, std::string name);
};

}  // namespace engine
