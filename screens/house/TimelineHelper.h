#pragma once
// Makes cut-scene objects: the template "Timeline/<name>" (a cut-scene with
// its own timeline player inside), or a timeline file "Timeline/<name>" put
// on a player of a given object.
#include <optional>
#include <string>

#include "engine/core/object/GameObject.h"
#include "screens/house/TimelineUnit.h"

class TimelineHelper {
public:
    static constexpr const char* kFolder = "Timeline/";

    // The cut-scene object, made in the active scene; null (logged) when the template is missing.
    static engine::GameObject* AddTimeline(const std::string& name);
    // The target's player (added when missing) with the timeline file on it;
    // nothing when there is no target or no such timeline.
    static std::optional<TimelineUnit> AddTimeline(engine::GameObject* target, const std::string& name);
};

// Lists the tracks of a player's timeline with what each is bound to, for
// setting bindings up by hand; the game does not use it.
struct TimelineBindings {
    std::string trackName;
    engine::Ref<engine::Object> tracker;
};

class TimelineBindingsHelp : public engine::Component {
public:
    engine::Ref<engine::TimelinePlayer> playableDirector;
    std::vector<TimelineBindings> list;

    void AutoSet();

    void Deserialize(const engine::ComponentFields& fields) override;
};
