/*
 * Publishes itself through Instance on waking and starts the place music on each enable. Awake has
 * to come first, because OnEnable passes on the wait that it reads.
 */
#include "core/scenes/BackyardCanvas.h"

#include "core/scenes/PlaceMusic.h"
#include "core/tables/ConstDataModel.h"
#include "engine/core/data/ComponentFields.h"

void BackyardCanvas::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRef("cutWoodTips", cutWoodTips);
    fields.ReadRef("Businessman", Businessman);
    fields.ReadRef("backyardDoor", backyardDoor);
    fields.ReadRef("woodUI", woodUI);
    fields.ReadRef("woodBC", woodBC);
    fields.ReadRef("mucai", mucai);
}

void BackyardCanvas::Awake() {
    instance_ = this;
    // Replaces the 30 second default with the constant table's value.
    bgmWaitTime = static_cast<float>(ConstDataModel::Instance().GetInt(PlaceMusic::kWaitConst));
}

void BackyardCanvas::OnEnable() { PlaceMusic::Start(*this, bgmWaitTime, false); }
