/*
 * Publishes the woken holder and makes one named child of the special object tappable at run time.
 */
#include "core/scenes/HouseEvent.h"

#include "core/scenes/CanClickItem.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/scene3d/physics/BoxCollider.h"

void HouseEvent::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRef("FemaleTarrowSpecial", FemaleTarrowSpecial);
    fields.ReadRef("mxMaterial", mxMaterial);
}

void HouseEvent::Awake() {
    instance_ = this;
    engine::GameObject* special = FemaleTarrowSpecial.Get();
    engine::Transform* rug = special ? special->transform()->Find("Cylinder001") : nullptr;
    if (!rug) return;
    rug->gameObject()->GetOrAddComponent<engine::BoxCollider>();
    // An existing collider or click item is reused, but the kind is overwritten either way.
    rug->gameObject()->GetOrAddComponent<CanClickItem>()->buttonType = NPCType::FemaleTarrowRug;
}
