#pragma once
// The old man's props, in groups by action; one group shows at a time.
// Template fields: "action": [{"actionName": "drink", "actionObj": ["Props/Cup", ...]}, ...],
// the props named by their paths below this object (found when it wakes).
#include <string>
#include <vector>

#include "engine/core/object/GameObject.h"

struct OldManAction {
    std::string actionName;
    std::vector<engine::Ref<engine::GameObject>> actionObj;
};

class OldManObj : public engine::Component {
public:
    std::vector<OldManAction> action;

    // Shows exactly the props of the named group; "" hides them all.
    void Show(const std::string& actionName);

    void Deserialize(const engine::ComponentFields& fields) override;
    void VisitReferences(engine::ReferenceVisitor& visitor) override;

protected:
    void Awake() override;

private:
    // The prop paths of each group, as the template gives them.
    std::vector<std::vector<std::string>> paths_;
};
