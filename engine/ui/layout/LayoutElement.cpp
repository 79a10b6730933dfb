#include "engine/ui/layout/LayoutElement.h"

#include "engine/core/data/ComponentFields.h"

namespace engine {

void LayoutElement::Deserialize(const ComponentFields& fields) {
    preferredWidth_ = fields.GetFloat("preferredWidth", preferredWidth_);
    preferredHeight_ = fields.GetFloat("preferredHeight", preferredHeight_);
    ignoreLayout_ = fields.GetBool("ignoreLayout", ignoreLayout_);
}

}  // namespace engine
