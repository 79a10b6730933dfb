#pragma once
// Builds object trees from template and scene files:
//   {"name": "Root", "active": true, "layer": "UI", "tag": "",
//    "components": [{"type": "RectTransform", "fields": {...}},
//                   {"type": "Button", "enabled": true, "fields": {"target": {"ref": "Child/Sub"}}}],
//    "children": [ ...nodes... ]}
// A scene file is {"name": "Main", "objects": [ ...nodes... ]}; its
// reference paths start with a root object's name. A template's paths start
// below its root ("" is the root itself). Unknown component types are logged
// and skipped; a malformed file is logged and gives no object.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Resources;

class TemplateContext {
public:
    struct Pending {
        std::string path;
        std::string component;
        std::string templatePath;
        std::string where;
        std::function<void(GameObject*, const std::string&)> assign;
    };

    std::string sourceName;
    std::vector<Pending> pending;
    Resources* resources = nullptr;
};

class TemplateBuilder {
public:
    // The root of a template tree (in no scene); null when malformed.
    static std::unique_ptr<GameObject> BuildTemplate(std::string_view text, const std::string& sourceName,
                                                     Resources* resources);
    static std::unique_ptr<GameObject> BuildTemplate(const nlohmann::json& node, const std::string& sourceName,
                                                     Resources* resources);
    // The root objects of a scene, not yet placed in one (no life cycle yet).
    // False when malformed (nothing is built then).
    static bool BuildScene(std::string_view text, const std::string& sourceName, Resources* resources,
                           std::vector<std::unique_ptr<GameObject>>& roots);

private:
    static std::unique_ptr<GameObject> BuildNode(const nlohmann::json& node, TemplateContext& context,
                                                 GameObject* parent, const std::string& path, bool asTemplate);
    static bool Validate(const nlohmann::json& node, const std::string& path, std::string& error);
    static void ResolveTemplate(GameObject& root, TemplateContext& context);
    static void ResolveScene(const std::vector<std::unique_ptr<GameObject>>& roots, TemplateContext& context);
    static void ResolvePending(TemplateContext::Pending& pending, GameObject* target, TemplateContext& context);
};

}  // namespace engine
