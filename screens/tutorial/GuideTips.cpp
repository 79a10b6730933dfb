/*
 * Fills the tip element's three references from template fields, after the base class's own
 * reading.
 */
#include "screens/tutorial/GuideTips.h"

#include "engine/core/data/ComponentFields.h"

void GuideTips::Deserialize(const engine::ComponentFields& fields) {
    UIElement::Deserialize(fields);
    fields.ReadRef("tips", tips);
    fields.ReadRef("toggle", toggle);
    fields.ReadRef("arrow", arrow);
}
