/*
 * Turns a layer name into its index and puts the object on that layer.
 */
#include "framework/util/GameObjectExtension.h"

#include "engine/core/object/Layers.h"

engine::GameObject* GameObjectExtension::Layer(engine::GameObject* object, std::string_view layerName) {
    if (!object) return object;
    const int layer = engine::Layers::NameToLayer(layerName);
    // A negative index counts as an unknown name.
    if (layer >= 0) object->SetLayer(layer);
    return object;
}
