#pragma once
// A caption written into the template in each language, put on the text
// widget of its object when it wakes (for labels whose words no text of the
// text table holds, such as the story's two answers). Like the localised
// texts it does not follow later language changes: the game restarts.
//
// Template field: "captions": [English, simplified Chinese, traditional
// Chinese]; a language without its own entry takes the English one.
#include <string>
#include <vector>

#include "engine/core/object/GameObject.h"

class LanguageCaption : public engine::Component {
public:
    std::vector<std::string> captions;

    // The caption for a language; empty when the template gave none.
    std::string CaptionFor(int language) const;
    void Apply();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override { Apply(); }
};
