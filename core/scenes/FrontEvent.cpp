/*
 * Publishes the woken holder through a static reference and asks for the place music on each
 * enable, after a wait that Awake reads from the constant table.
 */
#include "core/scenes/FrontEvent.h"

#include "core/scenes/PlaceMusic.h"
#include "core/tables/ConstDataModel.h"
#include "engine/core/data/ComponentFields.h"

void FrontEvent::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRef("KRAnim", KRAnim);
    fields.ReadRef("frontDoor", frontDoor);
}

void FrontEvent::Awake() {
    instance_ = this;
    bgmWaitTime = static_cast<float>(ConstDataModel::Instance().GetInt(PlaceMusic::kWaitConst));
}

void FrontEvent::OnEnable() { PlaceMusic::Start(*this, bgmWaitTime, true); }
