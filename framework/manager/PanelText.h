#pragma once
// How a panel reads in log lines: "MainPanel (MainPanel)", its object's name
// and its type's short name.
#include <string>

#include "engine/core/object/GameObject.h"

inline std::string PanelText(const engine::Component* panel) {
    if (!panel || !panel->IsAlive()) return "null";
    return panel->name() + " (" + panel->type().shortName + ")";
}
