/*
 * Works out the combined effect of the groups on an object and its ancestors by walking up the
 * parent chain on every query, with nothing cached. The three static queries share one walk and
 * differ in what their callback folds and when it ends the walk.
 */
#include "engine/ui/canvas/CanvasGroup.h"

#include <algorithm>

#include "engine/core/data/ComponentFields.h"
#include "engine/ui/UiChanges.h"

namespace engine {

// With each factor held in 0..1, nesting can only fade further: 0.5 inside 0.5 gives 0.25.
void CanvasGroup::SetAlpha(float value) { UiChanges::Assign(alpha_, std::clamp(value, 0.0f, 1.0f)); }

void CanvasGroup::OnEnable() { UiChanges::Mark(); }

void CanvasGroup::OnDisable() { UiChanges::Mark(); }

namespace {

// Visits the enabled groups from object upwards until one ignores its parents; visit returns false to stop.
template <class Visit>
void ForEachGroup(const GameObject* object, Visit visit) {
    for (const GameObject* current = object; current; current = current->parent()) {
        bool stop = false;
        for (CanvasGroup* group : current->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!visit(*group)) return;
            // Only noted here, so that the other groups on this same object still apply before the
            // walk ends.
            if (group->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        alpha *= group.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        // Stopping at the first false makes this a logical AND; with no enabled group the answer
        // stays true.
        blocks = group.blocksRaycasts();
        return blocks;
    });
    return blocks;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    bool allows = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        allows = group.interactable();
        return allows;
    });
    return allows;
}

void CanvasGroup::Deserialize(const ComponentFields& fields) {
    SetAlpha(fields.GetFloat("alpha", alpha_));
    interactable_ = fields.GetBool("interactable", interactable_);
    blocksRaycasts_ = fields.GetBool("blocksRaycasts", blocksRaycasts_);
    ignoreParentGroups_ = fields.GetBool("ignoreParentGroups", ignoreParentGroups_);
}

}  // namespace engine
