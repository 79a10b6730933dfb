#pragma once
// A shader by name and the parameters set on it. Nothing here runs a shader:
// the window renderer reads the parameters it knows ("_Color", "_TintColor",
// the main texture) and tests read back what code set.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector4.h"
#include "engine/scene3d/assets/Texture.h"

namespace engine {

class Material {
public:
    explicit Material(std::string shaderName = "Default") : shaderName_(std::move(shaderName)) {}

    static std::shared_ptr<Material> Create(std::string shaderName) {
        return std::make_shared<Material>(std::move(shaderName));
    }

    const std::string& shaderName() const { return shaderName_; }
    void SetShaderName(std::string shaderName) { shaderName_ = std::move(shaderName); }

    void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
    void SetVector(std::string_view property, Vector4 value) { vectors_[std::string(property)] = value; }
    void SetColor(std::string_view property, Color value) { colors_[std::string(property)] = value; }
    void SetTexture(std::string_view property, TexturePtr value) { textures_[std::string(property)] = std::move(value); }
    // 0, a zero vector, white and null when never set.
    float GetFloat(std::string_view property) const;
    Vector4 GetVector(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    TexturePtr GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }
    TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(TexturePtr texture) { SetTexture("_MainTex", std::move(texture)); }

private:
    std::string shaderName_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
