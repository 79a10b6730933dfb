#pragma once
// The special cut-scenes.
#include <cstdint>
#include <string>

#include "core/tables/TableModel.h"
#include "core/tables/rows/EventCutScene.h"

struct WorldState;

class EventCutSceneModel : public TableModel<EventCutSceneModel, EventCutSceneTable> {
public:
    const EventCutScene* GetEventCutSceneById(int id) const { return FindById(id); }

    // A cut-scene weighted by the old man's state and favoured by the
    // calendar and the mate; "" when every weight is 0.
    std::string GetRandomEvent() const;
    std::string GetRandomEvent(const WorldState& state) const;
    // The row's weight in that state (truncated toward zero).
    static std::int64_t WeightOf(const EventCutScene& row, const WorldState& state);

private:
    friend class TableModel<EventCutSceneModel, EventCutSceneTable>;
    EventCutSceneModel() = default;
};
