#pragma once
// Builds the place scenes from one layout source per place and a table of
// variations. A scene name reads <Place>_<Season>_<Time>[_<Look>]; the
// layout of <Place> is copied with every "${key}" in its texts replaced by
// the value of that key for the season, the time and the look, and the
// objects listed for the look are added under the layout's root "Env".
// Every fault (an unknown place, season, time or look, a key without a
// value, a malformed source) is reported by name; nothing is written then.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scene_gen {

struct SceneName {
    std::string place;
    std::string season;
    std::string time;
    std::string look;  // may be empty
};

std::optional<SceneName> ParseSceneName(const std::string& name);

struct Sources {
    // Place name ("FrontYard") -> layout {"objects": [...]}.
    std::map<std::string, nlohmann::ordered_json> layouts;
    // {"seasons": {...}, "times": {...}, "looks": {"Rain": {"values": {...}, "objects": [...]}}}
    nlohmann::ordered_json variations;
};

// The scene file for the name, or nothing with the reason in error.
std::optional<nlohmann::ordered_json> BuildScene(const Sources& sources, const std::string& name, std::string& error);

// Every scene name the EnvRes table names, sorted and without repeats.
std::vector<std::string> SceneNamesOf(const nlohmann::json& envResTable);

}  // namespace scene_gen
