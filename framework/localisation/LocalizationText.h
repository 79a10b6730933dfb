#pragma once
// The same as Localization, for a plain text widget: the text of docId in the
// current language, set once when the component wakes. Template field: "docId".
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/graphics/Text.h"

class LocalizationText : public engine::Component {
public:
    int docId = 0;
    engine::Ref<engine::Text> text;

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
};
