/*
 * Picks a caption by the language's index in the list and writes it to the Text on the same
 * object, if there is one.
 */
#include "screens/story/LanguageCaption.h"

#include "engine/core/data/ComponentFields.h"
#include "engine/ui/graphics/Text.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/localisation/LanguageSprites.h"

void LanguageCaption::Deserialize(const engine::ComponentFields& fields) { captions = fields.GetStringList("captions"); }

std::string LanguageCaption::CaptionFor(int language) const {
    const auto index = static_cast<std::size_t>(LanguageSprites::IndexFor(language));
    // A negative index would become a huge unsigned number and so also fall back to the first
    // entry.
    if (index < captions.size()) return captions[index];
    return captions.empty() ? std::string() : captions.front();
}

void LanguageCaption::Apply() {
    if (engine::Text* text = GetComponent<engine::Text>()) text->SetText(CaptionFor(FrameworkHooks::Language()));
}
