/*
 * Takes the text number from the template, then on waking passes the table's text to the widget,
 * if there is one.
 */
#include "framework/localisation/Localization.h"

#include "engine/core/data/ComponentFields.h"
#include "framework/hooks/FrameworkHooks.h"

void Localization::Deserialize(const engine::ComponentFields& fields) { docId = fields.GetInt("docId", docId); }

void Localization::Awake() {
    text = GetComponent<engine::Text>();
    if (text) text->SetText(FrameworkHooks::Text(docId));
}
