/*
 * Turns JSON text into trees of GameObjects in separate passes: Parse reads the text, Validate
 * checks the node tree, BuildNode creates objects and components depth first, and a resolve step
 * then fills in the references between them. References wait in the TemplateContext as pending
 * entries, because the object one names may be built later than the component that holds it.
 * Templates and scenes share these passes and differ in how a reference path finds its root.
 * BuildNode relies on Validate having accepted the node, so the order of the passes must stay.
 */
#include "engine/core/data/TemplateBuilder.h"

#include "engine/base/LogSink.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/data/ComponentRegistry.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Layers.h"
#include "engine/core/object/LifeCycle.h"

namespace engine {
namespace {

// Exceptions are turned off for the parse, so bad text comes back as a discarded value that has to
// be tested before out is used.
bool Parse(std::string_view text, const std::string& sourceName, nlohmann::json& out) {
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        LogSink::Write(LogSeverity::Error, "Malformed template " + sourceName + ": not valid JSON");
        return false;
    }
    return true;
}

// Joins without a leading slash: "" and "A" give "A", then "A" and "B" give "A/B".
std::string ChildPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// Gives null when the path leads nowhere; the callers pass that on to ResolvePending, which logs
// it.
GameObject* FindByPath(GameObject& root, std::string_view path) {
    Transform* found = root.transform()->Find(path);
    return found ? found->gameObject() : nullptr;
}

}  // namespace

// Stops at the first fault and describes it in error, with the path of the node. The keys of a
// node may be missing, since BuildNode has a default for each, but a component must have a type.
bool TemplateBuilder::Validate(const nlohmann::json& node, const std::string& path, std::string& error) {
    const std::string where = path.empty() ? std::string("the root") : "'" + path + "'";
    if (!node.is_object()) {
        error = where + " is not an object";
        return false;
    }
    // Takes one of the is_... tests of the JSON library as a member pointer. A missing key passes;
    // a present one of the wrong kind fails, so "active": 1 on A/B reports that "active" of 'A/B'
    // is not a flag.
    auto check = [&](const char* key, bool (nlohmann::json::*test)() const noexcept, const char* kind) {
        auto it = node.find(key);
        if (it != node.end() && !((*it).*test)()) {
            error = "\"" + std::string(key) + "\" of " + where + " is not " + kind;
            return false;
        }
        return true;
    };
    if (!check("name", &nlohmann::json::is_string, "a text")) return false;
    if (!check("active", &nlohmann::json::is_boolean, "a flag")) return false;
    if (!check("tag", &nlohmann::json::is_string, "a text")) return false;
    if (!check("components", &nlohmann::json::is_array, "a list")) return false;
    if (!check("children", &nlohmann::json::is_array, "a list")) return false;
    // Two kinds are allowed here, so check does not fit. A number with a fraction, such as 2.5, is
    // refused.
    if (auto layer = node.find("layer"); layer != node.end() && !layer->is_string() && !layer->is_number_integer()) {
        error = "\"layer\" of " + where + " is neither a name nor a number";
        return false;
    }
    if (auto components = node.find("components"); components != node.end()) {
        for (const auto& component : *components) {
            // The order of the tests matters: reading a key with [] from a const JSON object
            // requires that the key exists.
            if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) {
                error = "a component of " + where + " has no type name";
                return false;
            }
            if (component.contains("fields") && !component["fields"].is_object()) {
                error = "the fields of " + component["type"].get<std::string>() + " on " + where + " are not an object";
                return false;
            }
            if (component.contains("enabled") && !component["enabled"].is_boolean()) {
                error = "\"enabled\" of " + component["type"].get<std::string>() + " on " + where + " is not a flag";
                return false;
            }
        }
    }
    if (auto children = node.find("children"); children != node.end()) {
        for (const auto& child : *children) {
            // The child itself is not checked yet, so its name is read with care, just to extend
            // the path; the call below rejects a child that is no object or has a wrong name.
            const std::string name = (child.is_object() && child.contains("name") && child["name"].is_string())
                                         ? child["name"].get<std::string>()
                                         : std::string("GameObject");
            if (!Validate(child, ChildPath(path, name), error)) return false;
        }
    }
    return true;
}

// Builds one node and everything below it. A node without a parent is returned to the caller as
// its owner; a node with a parent is handed over to that parent and the result is null. The path
// serves the log messages and starts below the root, so it is empty for the root itself.
std::unique_ptr<GameObject> TemplateBuilder::BuildNode(const nlohmann::json& node, TemplateContext& context,
                                                       GameObject* parent, const std::string& path, bool asTemplate) {
    std::unique_ptr<GameObject> object(new GameObject(node.value("name", std::string("GameObject"))));
    // Ownership moves away further down, while raw keeps pointing at the same object for the rest
    // of the function.
    GameObject* raw = object.get();
    object->isTemplate_ = asTemplate;
    object->activeSelf_ = node.value("active", true);
    object->tag_ = node.value("tag", std::string("Untagged"));
    // An empty tag in the file means the same as none.
    if (object->tag_.empty()) object->tag_ = "Untagged";
    if (auto layer = node.find("layer"); layer != node.end()) {
        if (layer->is_number_integer()) {
            object->layer_ = layer->get<int>();
        } else {
            // An unknown layer name costs a warning and falls back to layer 0, so the object is
            // still built.
            const int index = Layers::NameToLayer(layer->get<std::string>());
            if (index < 0) {
                LogSink::Write(LogSeverity::Warning,
                               "Unknown layer '" + layer->get<std::string>() + "' in " + context.sourceName);
            }
            object->layer_ = index < 0 ? 0 : index;
        }
    }
    // Every object gets a plain Transform before its listed components are read, so there is one
    // to attach to the parent and one for a listed transform type to replace.
    object->Attach(std::make_unique<Transform>(), ComponentTypeOf<Transform>());
    std::unique_ptr<GameObject> detachedHolder;
    if (parent) {
        LifeCycle::AttachToParent(std::move(object), *parent);
        raw->isTemplate_ = asTemplate;
    } else {
        detachedHolder = std::move(object);
    }

    // Static because the reader takes its fields by reference; a component without "fields" is
    // still deserialized, with an empty object.
    static const nlohmann::json kNoFields = nlohmann::json::object();
    if (auto components = node.find("components"); components != node.end()) {
        for (const auto& spec : *components) {
            const std::string typeName = spec["type"].get<std::string>();
            const ComponentType* type = ComponentRegistry::Find(typeName);
            // A type that is not registered or has no create function loses just this component;
            // the rest of the node goes on.
            if (!type || !type->create) {
                LogSink::Write(LogSeverity::Error, "Unknown component type '" + typeName + "' on '" +
                                                       (path.empty() ? raw->name() : path) + "' in " +
                                                       context.sourceName + "; skipped");
                continue;
            }
            std::unique_ptr<Component> component = type->create();
            Component* target = nullptr;
            // An object keeps a single transform. If the listed type is the one already there, the
            // new component is dropped and the fields go to the existing one; another transform
            // type, such as RectTransform, takes its place.
            if (dynamic_cast<Transform*>(component.get())) {
                target = (raw->transform_->type_ == type) ? raw->transform_
                                                          : raw->ReplaceTransform(std::move(component), *type);
            } else {
                target = raw->Attach(std::move(component), *type);
            }
            if (!target) continue;
            // "enabled": false has no effect on a component that cannot be disabled. The field is
            // written directly, because SetEnabled would start a life cycle refresh in a
            // half-built tree.
            target->enabled_ = spec.value("enabled", true) || !target->CanBeDisabled();
            auto fields = spec.find("fields");
            // The reader gets the context so that references can be queued there; the children of
            // this node do not exist yet.
            const ComponentFields reader(fields != spec.end() ? *fields : kNoFields, *target, &context);
            target->Deserialize(reader);
        }
    }
    // Children come after the components of their parent and in file order. Their result can be
    // ignored, as the parent already owns them.
    if (auto children = node.find("children"); children != node.end()) {
        for (const auto& child : *children) {
            BuildNode(child, context, raw, ChildPath(path, child.value("name", std::string("GameObject"))),
                      asTemplate);
        }
    }
    return detachedHolder;
}

// Finishes one reference. A template path takes precedence over the target passed in and is loaded
// through the resources, which may build that template first. The assign callback runs in each
// case, with null when nothing was found, so a failed reference costs a warning and not the whole
// tree.
void TemplateBuilder::ResolvePending(TemplateContext::Pending& pending, GameObject* target, TemplateContext& context) {
    if (!pending.templatePath.empty()) {
        target = context.resources ? context.resources->LoadTemplate(pending.templatePath) : nullptr;
        if (!target) {
            LogSink::Write(LogSeverity::Warning, "Template '" + pending.templatePath + "' named by " + pending.where +
                                                     " in " + context.sourceName + " was not found");
        }
    } else if (!target) {
        LogSink::Write(LogSeverity::Warning, "Reference '" + pending.path + "' of " + pending.where + " in " +
                                                 context.sourceName + " names no object");
    }
    // A missing component is just logged; the object and the component name are still passed to
    // assign.
    if (target && !pending.component.empty() && !target->GetComponentByTypeName(pending.component)) {
        LogSink::Write(LogSeverity::Warning, "Reference '" + pending.path + "' of " + pending.where + " in " +
                                                 context.sourceName + " has no " + pending.component);
    }
    pending.assign(target, pending.component);
}

void TemplateBuilder::ResolveTemplate(GameObject& root, TemplateContext& context) {
    // Resolving may load other templates, which append to their own contexts only.
    std::vector<TemplateContext::Pending> pending = std::move(context.pending);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    context.pending.clear();
    for (auto& p : pending) {
        GameObject* target = p.templatePath.empty() ? FindByPath(root, p.path) : nullptr;
        ResolvePending(p, target, context);
    }
}

// As ResolveTemplate, but the first part of a path picks the root object, so references can cross
// from one root to another.
void TemplateBuilder::ResolveScene(const std::vector<std::unique_ptr<GameObject>>& roots, TemplateContext& context) {
    std::vector<TemplateContext::Pending> pending = std::move(context.pending);
    context.pending.clear();
    for (auto& p : pending) {
        GameObject* target = nullptr;
        if (p.templatePath.empty()) {
            std::string_view path = p.path;
            // "Menu/Panel/Button" splits into the root "Menu" and the rest "Panel/Button"; "Menu"
            // alone leaves an empty rest, which stands for the root itself.
            const std::size_t slash = path.find('/');
            const std::string_view rootName = path.substr(0, slash);
            const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            for (const auto& root : roots) {
                // Root names may repeat. If the first root of that name lacks the rest of the
                // path, the next one is tried, and the first match wins.
                if (root->name() != rootName) continue;
                target = FindByPath(*root, rest);
                if (target) break;
            }
        }
        ResolvePending(p, target, context);
    }
}

std::unique_ptr<GameObject> TemplateBuilder::BuildTemplate(const nlohmann::json& node, const std::string& sourceName,
                                                           Resources* resources) {
    std::string error;
    // The empty path leaves the root's own name out of error paths, as in a template's reference
    // paths.
    if (!Validate(node, "", error)) {
        LogSink::Write(LogSeverity::Error, "Malformed template " + sourceName + ": " + error);
        return nullptr;
    }
    TemplateContext context;
    context.sourceName = sourceName;
    context.resources = resources;
    std::unique_ptr<GameObject> root = BuildNode(node, context, nullptr, "", true);
    ResolveTemplate(*root, context);
    // Comes last, when the tree is complete and its references are set.
    LifeCycle::ApplyHierarchyChange(*root);
    return root;
}

std::unique_ptr<GameObject> TemplateBuilder::BuildTemplate(std::string_view text, const std::string& sourceName,
                                                           Resources* resources) {
    nlohmann::json node;
    if (!Parse(text, sourceName, node)) return nullptr;
    return BuildTemplate(node, sourceName, resources);
}

// Appends to roots and leaves the entries already there alone. A scene without "objects" is valid
// and adds none.
bool TemplateBuilder::BuildScene(std::string_view text, const std::string& sourceName, Resources* resources,
                                 std::vector<std::unique_ptr<GameObject>>& roots) {
    nlohmann::json scene;
    if (!Parse(text, sourceName, scene)) return false;
    if (!scene.is_object()) {
        LogSink::Write(LogSeverity::Error, "Malformed scene " + sourceName + ": not an object");
        return false;
    }
    static const nlohmann::json kNone = nlohmann::json::array();
    auto objects = scene.find("objects");
    if (objects != scene.end() && !objects->is_array()) {
        LogSink::Write(LogSeverity::Error, "Malformed scene " + sourceName + ": \"objects\" is not a list");
        return false;
    }
    const nlohmann::json& list = objects != scene.end() ? *objects : kNone;
    for (const auto& node : list) {
        std::string error;
        const std::string name =
            (node.is_object() && node.contains("name") && node["name"].is_string()) ? node["name"].get<std::string>()
                                                                                   : std::string("GameObject");
        // All objects are checked before the first is built, so a fault in the last one still
        // leaves roots untouched. The path starts with the root's name here, to tell the objects
        // apart in the message.
        if (!Validate(node, name, error)) {
            LogSink::Write(LogSeverity::Error, "Malformed scene " + sourceName + ": " + error);
            return false;
        }
    }
    TemplateContext context;
    context.sourceName = sourceName;
    context.resources = resources;
    std::vector<std::unique_ptr<GameObject>> built;
    for (const auto& node : list) built.push_back(BuildNode(node, context, nullptr, "", false));
    // Waits until every root exists, because an early object may refer to a later one.
    ResolveScene(built, context);
    for (auto& root : built) roots.push_back(std::move(root));
    return true;
}

}  // namespace engine
