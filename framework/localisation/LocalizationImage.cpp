/*
 * Loads the pictures from the template and picks one by language on each refresh.
 */
#include "framework/localisation/LocalizationImage.h"

#include "framework/hooks/FrameworkHooks.h"
#include "framework/localisation/LanguageSprites.h"

void LocalizationImage::Deserialize(const engine::ComponentFields& fields) {
    textures = LanguageSprites::Read(fields, "textures");
}

void LocalizationImage::Start() { RefreshSprite(); }

void LocalizationImage::RefreshSprite() {
    engine::Image* image = GetComponent<engine::Image>();
    sr = image;
    if (!image) return;
    const int language = FrameworkHooks::Language();
    engine::SpritePtr sprite = LanguageSprites::At(textures, LanguageSprites::IndexFor(language));
    // Only languages 0 to 2 can disable the image. Language 7 uses entry 0 and, if that is null,
    // sets a null sprite.
    if (LanguageSprites::HasOwnEntry(language) && !sprite) {
        image->SetEnabled(false);
    } else {
        image->SetSprite(std::move(sprite));
    }
    image->SetNativeSize();
}
