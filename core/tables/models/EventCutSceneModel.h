#pragma once
// The special cut-scenes.
#include "core/tables/TableModel.h"
#include "core/tables/rows/EventCutScene.h"

class EventCutSceneModel : public TableModel<EventCutSceneModel, EventCutSceneTable> {
public:
    const EventCutScene* GetEventCutSceneById(int id) const { return FindById(id); }

private:
    friend class TableModel<EventCutSceneModel, EventCutSceneTable>;
    EventCutSceneModel() = default;
};
