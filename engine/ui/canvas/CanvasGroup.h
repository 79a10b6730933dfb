#pragma once
// Fades and locks a whole subtree: its alpha multiplies into every graphic
// below it (and into nested groups), blocksRaycasts false lets pointers pass
// through everything below it, interactable false makes the controls below
// it refuse input. A group with ignoreParentGroups stops the groups above it
// from applying. Disabled groups apply nothing.
// Template fields: "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
#include "engine/core/object/GameObject.h"
#include "engine/ui/UiChanges.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float value);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { UiChanges::Assign(ignoreParentGroups_, value); }

    // The combined effect of the groups on object and its ancestors.
    static float EffectiveAlpha(const GameObject* object);
    static bool BlocksRaycasts(const GameObject* object);
    static bool AllowsInteraction(const GameObject* object);

    void Deserialize(const ComponentFields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
