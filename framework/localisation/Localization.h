#pragma once
// Puts a text of the text table, in the current language, on the text widget
// of its object when it wakes. Later language changes are not followed: the
// game restarts after one. Template field: "docId".
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/graphics/Text.h"

class Localization : public engine::Component {
public:
    int docId = 0;
    engine::Ref<engine::Text> text;

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
};
