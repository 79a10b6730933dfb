/*
 * Loads cut-scenes by name from one folder, either as a whole object copied from a template or as
 * a timeline file that TimelineUnit::Init puts on a given object's player. Both ways report
 * failure by an empty result, which the caller has to check. The binding list works the other way
 * round, reading the tracks of a player that already holds a timeline.
 */
#include "screens/house/TimelineHelper.h"

#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/object/ObjectOps.h"
#include "framework/log/Log.h"

engine::GameObject* TimelineHelper::AddTimeline(const std::string& name) {
    Log::I("AddTimeline " + name);
    engine::Application* app = engine::Application::TryCurrent();
    // Having no current application ends the same way as a missing template: an error line and
    // null.
    engine::GameObject* original = app ? app->resources().LoadTemplate(kFolder + name) : nullptr;
    if (!original) {
        Log::E("No cut-scene template " + std::string(kFolder) + name);
        return nullptr;
    }
    return engine::Instantiate(original);
}

std::optional<TimelineUnit> TimelineHelper::AddTimeline(engine::GameObject* target, const std::string& name) {
    if (!target) return std::nullopt;
    // Loaded before the player is fetched, so a missing timeline does not leave a newly added
    // player on the target.
    engine::TimelineAssetPtr asset = engine::TimelineAsset::Load(kFolder + name);
    if (!asset) return std::nullopt;
    TimelineUnit unit;
    unit.Init(name, target->GetOrAddComponent<engine::TimelinePlayer>(), std::move(asset));
    return unit;
}

void TimelineBindingsHelp::AutoSet() {
    // Cleared before the checks, so a second call does not double the rows and a player without a
    // timeline leaves the list empty.
    list.clear();
    engine::TimelinePlayer* player = playableDirector.Get();
    if (!player || !player->asset()) return;
    for (const engine::TimelineTrack& track : player->asset()->tracks()) {
        list.push_back({track.name, engine::Ref<engine::Object>(player->GetBinding(track.name))});
    }
}

void TimelineBindingsHelp::Deserialize(const engine::ComponentFields& fields) {
    Component::Deserialize(fields);
    fields.ReadRef("playableDirector", playableDirector);
}
