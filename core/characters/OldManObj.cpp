/*
 * Switches groups of props on and off by action name. Deserialize stores only the paths, Awake
 * looks them up below this object and keeps references, and Show sets each prop found active or
 * inactive. Before Awake the groups read from the template are empty, so Show has no effect on
 * them.
 */
#include "core/characters/OldManObj.h"

#include "engine/core/data/ComponentFields.h"
#include "framework/log/Log.h"

void OldManObj::Deserialize(const engine::ComponentFields& fields) {
    action.clear();
    paths_.clear();
    const nlohmann::json* groups = fields.Raw("action");
    if (!groups || !groups->is_array()) return;
    for (const nlohmann::json& group : *groups) {
        if (!group.is_object()) continue;
        OldManAction entry;
        entry.actionName = group.value("actionName", std::string());
        std::vector<std::string> paths;
        if (const auto it = group.find("actionObj"); it != group.end() && it->is_array()) {
            for (const nlohmann::json& path : *it) {
                if (path.is_string()) paths.push_back(path.get<std::string>());
            }
        }
        action.push_back(std::move(entry));
        // Pushed together with action, so one index means the same group in both vectors; Awake
        // depends on that.
        paths_.push_back(std::move(paths));
    }
}

void OldManObj::Awake() {
    for (std::size_t i = 0; i < action.size() && i < paths_.size(); ++i) {
        // A group that already holds props is left as it is, so its paths are not looked up and
        // added twice.
        if (!action[i].actionObj.empty()) continue;
        for (const std::string& path : paths_[i]) {
            engine::Transform* prop = transform()->Find(path);
            if (!prop) {
                Log::W("OldManObj: no prop {0} under {1}", path, gameObject()->name());
                continue;
            }
            action[i].actionObj.emplace_back(prop->gameObject());
        }
    }
}

void OldManObj::Show(const std::string& actionName) {
    for (const OldManAction& group : action) {
        // A name that matches no group hides every prop, which is how the empty name works.
        const bool shown = group.actionName == actionName;
        for (const auto& prop : group.actionObj) {
            if (engine::GameObject* object = prop.Get()) object->SetActive(shown);
        }
    }
}

void OldManObj::VisitReferences(engine::ReferenceVisitor& visitor) {
    for (OldManAction& group : action) visitor(group.actionObj);
}
