/*
 * Reads material parameters back from four separate maps, one for each value type, so the same
 * property name can hold a float and a colour at once. Lookups insert nothing.
 */
#include "engine/scene3d/assets/Material.h"

namespace engine {

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

Vector4 Material::GetVector(std::string_view property) const {
    auto it = vectors_.find(property);
    return it == vectors_.end() ? Vector4{} : it->second;
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::White() : it->second;
}

TexturePtr Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

// Tests for the key and not the value, so a texture set to null still counts.
bool Material::HasProperty(std::string_view property) const {
    return floats_.count(property) || vectors_.count(property) || colors_.count(property) ||
           textures_.count(property);
}

}  // namespace engine
