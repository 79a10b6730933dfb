#pragma once
// The fields of one component in a template or scene file, as its
// Deserialize reads them. Every getter takes the value to use when the field
// is missing; a field of the wrong kind is logged and gives that value too.
// References name an object by its path inside the file, optionally one of
// its components, or another template:
//   "target":  {"ref": "Child/Sub", "component": "Button"}
//   "cell":    {"template": "UI/Cells/MailCell"}
// They are filled in once the whole tree exists, so Deserialize cannot read
// them yet.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/tween/AnimationCurve.h"

namespace engine {

class TemplateContext;

class ComponentFields {
public:
    ComponentFields(const nlohmann::json& fields, Component& owner, TemplateContext* context);

    bool Has(std::string_view name) const;
    // The raw JSON of a field (curves, tables of a component's own); null when missing.
    const nlohmann::json* Raw(std::string_view name) const;
    const nlohmann::json& All() const { return fields_; }

    int GetInt(std::string_view name, int fallback = 0) const;
    std::int64_t GetInt64(std::string_view name, std::int64_t fallback = 0) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    double GetDouble(std::string_view name, double fallback = 0.0) const;
    bool GetBool(std::string_view name, bool fallback = false) const;
    std::string GetString(std::string_view name, std::string fallback = {}) const;
    // Vectors as [x, y, ...] or {"x": .., "y": ..}; colours also as "#RRGGBB(AA)".
    Vector2 GetVector2(std::string_view name, Vector2 fallback = {}) const;
    Vector3 GetVector3(std::string_view name, Vector3 fallback = {}) const;
    Vector4 GetVector4(std::string_view name, Vector4 fallback = {}) const;
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    std::vector<int> GetIntList(std::string_view name) const;
    std::vector<float> GetFloatList(std::string_view name) const;
    std::vector<std::string> GetStringList(std::string_view name) const;
    // See AnimationCurve::FromJson.
    AnimationCurve GetCurve(std::string_view name, AnimationCurve fallback = {}) const;

    // Fills out once the tree exists; missing or unresolvable references leave it null.
    template <class T>
    void ReadRef(std::string_view name, Ref<T>& out) const;
    // A list of references; each entry as in ReadRef. The list is not
    // retargeted on copy by itself: list it in VisitReferences.
    template <class T>
    void ReadRefList(std::string_view name, std::vector<Ref<T>>& out) const;

    const std::string& sourceName() const;

private:
    using Assign = std::function<void(GameObject* target, const std::string& componentName)>;
    void Defer(const nlohmann::json& spec, std::string_view name, Assign assign) const;
    void RecordBoundRef(const RefBase& member) const;
    void WrongKind(std::string_view name, const char* expected) const;

    template <class T>
    static T* Pick(GameObject* target, const std::string& componentName);

    const nlohmann::json& fields_;
    Component& owner_;
    TemplateContext* context_;
};

template <class T>
T* ComponentFields::Pick(GameObject* target, const std::string& componentName) {
    if (!target) return nullptr;
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
        if (componentName.empty()) return target;
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        if (!componentName.empty()) return dynamic_cast<T*>(target->GetComponentByTypeName(componentName));
        return target->GetComponent<T>();
    } else if constexpr (std::is_same_v<T, Object>) {
        return target->GetComponentByTypeName(componentName);
    } else {
        return nullptr;
    }
}

template <class T>
void ComponentFields::ReadRef(std::string_view name, Ref<T>& out) const {
    const nlohmann::json* spec = Raw(name);
    if (!spec) return;
    RecordBoundRef(out);
    Defer(*spec, name, [&out](GameObject* target, const std::string& componentName) {
        out = Pick<T>(target, componentName);
    });
}

template <class T>
void ComponentFields::ReadRefList(std::string_view name, std::vector<Ref<T>>& out) const {
    const nlohmann::json* spec = Raw(name);
    if (!spec) return;
    if (!spec->is_array()) {
        WrongKind(name, "a list of references");
        return;
    }
    out.assign(spec->size(), Ref<T>());
    for (std::size_t i = 0; i < spec->size(); ++i) {
        Defer((*spec)[i], name, [&out, i](GameObject* target, const std::string& componentName) {
            if (i < out.size()) out[i] = Pick<T>(target, componentName);
        });
    }
}

}  // namespace engine
