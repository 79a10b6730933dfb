/*
 * Reads the text number from the template and, on waking, fills the widget beside it, or does
 * nothing without one.
 */
#include "framework/localisation/LocalizationText.h"

#include "engine/core/data/ComponentFields.h"
#include "framework/hooks/FrameworkHooks.h"

void LocalizationText::Deserialize(const engine::ComponentFields& fields) { docId = fields.GetInt("docId", docId); }

void LocalizationText::Awake() {
    text = GetComponent<engine::Text>();
    if (text) text->SetText(FrameworkHooks::Text(docId));
}
