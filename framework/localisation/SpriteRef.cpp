/*
 * Reads its two fields from the template, then takes itself off its object on waking, if it has
 * one.
 */
#include "framework/localisation/SpriteRef.h"

#include "engine/core/data/ComponentFields.h"

void SpriteRef::Deserialize(const engine::ComponentFields& fields) {
    sprite_name = fields.GetString("sprite_name", sprite_name);
    fields.ReadRef("image", image);
}

void SpriteRef::Awake() {
    if (engine::GameObject* object = gameObject()) object->RemoveComponent(this);
}
