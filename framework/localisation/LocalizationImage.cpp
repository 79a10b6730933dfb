#include "framework/localisation/LocalizationImage.h"

#include "framework/hooks/FrameworkHooks.h"
#include "framework/localisation/LanguageSprites.h"

void LocalizationImage::Deserialize(const engine::ComponentFields& fields) {
    textures = LanguageSprites::Read(fields, "textures");
}

void LocalizationImage::Start() { RefreshSprite(); }

void LocalizationImage::RefreshSprite() {
    sr = GetComponent<engine::Image>();
    if (!sr) return;
    const int language = FrameworkHooks::Language();
    engine::SpritePtr sprite = LanguageSprites::At(textures, LanguageSprites::IndexFor(language));
    if (LanguageSprites::HasOwnEntry(language) && !sprite) {
        sr->SetEnabled(false);
    } else {
        sr->SetSprite(std::move(sprite));
    }
    sr->SetNativeSize();
}
