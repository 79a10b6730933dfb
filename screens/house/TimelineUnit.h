#pragma once
// One timeline on one player, with its tracks and clips looked up by name:
// the tracks' bindings can be set by track name and a clip's data fetched by
// track and clip name. Only the first clip of each name on a track is kept.
#include <map>
#include <string>
#include <string_view>

#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/object/Ref.h"

class TimelineUnit {
public:
    std::string name;
    engine::Ref<engine::TimelinePlayer> director;
    engine::TimelineAssetPtr asset;
    // The timeline's tracks by name.
    std::map<std::string, const engine::TimelineTrack*, std::less<>> bindings;
    // Track name, then clip name: the clip.
    std::map<std::string, std::map<std::string, const engine::TimelineClip*, std::less<>>, std::less<>> clips;

    // Puts the timeline on the player and fills both maps.
    void Init(std::string timelineName, engine::TimelinePlayer* player, engine::TimelineAssetPtr timeline);
    // Binds the track to the object (a game object or a component); an unknown track is ignored.
    void SetBinding(std::string_view trackName, engine::Object* target);
    void Play();
    // The clip, or null with an error line when the track holds no clip of that name.
    const engine::TimelineClip* GetClip(std::string_view trackName, std::string_view clipName) const;
    // The object bound to the track, when it is a T.
    template <class T>
    T* GetTrack(std::string_view trackName) const {
        engine::TimelinePlayer* player = director.Get();
        return player && bindings.contains(trackName) ? dynamic_cast<T*>(player->GetBinding(trackName)) : nullptr;
    }
};
