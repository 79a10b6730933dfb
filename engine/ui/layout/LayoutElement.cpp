/*
 * Holds size overrides for other layout code to read; it computes nothing itself, and marks the UI
 * as changed when enabled or disabled.
 */
#include "engine/ui/layout/LayoutElement.h"

#include "engine/core/data/ComponentFields.h"
#include "engine/ui/UiChanges.h"

namespace engine {

void LayoutElement::Deserialize(const ComponentFields& fields) {
    // The current value serves as default, so a width that was never set stays at -1, meaning no
    // override.
    preferredWidth_ = fields.GetFloat("preferredWidth", preferredWidth_);
    preferredHeight_ = fields.GetFloat("preferredHeight", preferredHeight_);
    ignoreLayout_ = fields.GetBool("ignoreLayout", ignoreLayout_);
}

void LayoutElement::OnEnable() { UiChanges::Mark(); }

void LayoutElement::OnDisable() { UiChanges::Mark(); }

}  // namespace engine
