/*
 * Loads the pictures from the template and, on each refresh, finds the renderer again and sets the
 * sprite, a null one included, without disabling the renderer.
 */
#include "framework/localisation/LocalizationTex.h"

#include "framework/hooks/FrameworkHooks.h"
#include "framework/localisation/LanguageSprites.h"

void LocalizationTex::Deserialize(const engine::ComponentFields& fields) {
    textures = LanguageSprites::Read(fields, "textures");
}

void LocalizationTex::Start() { RefreshSprite(); }

void LocalizationTex::RefreshSprite() {
    sr = GetComponent<engine::SpriteRenderer>();
    if (!sr) return;
    sr->SetSprite(LanguageSprites::At(textures, LanguageSprites::IndexFor(FrameworkHooks::Language())));
}
