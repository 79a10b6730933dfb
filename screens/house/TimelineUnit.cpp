/*
 * Puts a timeline on a player and indexes its tracks and clips by name for later binding and
 * lookup. Init has to come first, since the other methods work from the player and maps it fills.
 * The maps hold plain pointers into the timeline, so they are usable only as long as its tracks
 * stay in place.
 */
#include "screens/house/TimelineUnit.h"

#include <utility>

#include "framework/log/Log.h"

void TimelineUnit::Init(std::string timelineName, engine::TimelinePlayer* player, engine::TimelineAssetPtr timeline) {
    name = std::move(timelineName);
    director = player;
    asset = std::move(timeline);
    bindings.clear();
    clips.clear();
    if (player) player->SetAsset(asset);
    if (!asset) return;
    // The loop variables must stay references, because their addresses are stored; copies would
    // leave dangling pointers.
    for (const engine::TimelineTrack& track : asset->tracks()) {
        bindings.emplace(track.name, &track);
        // Creates an entry even for a track without clips. If two tracks share a name, bindings
        // keeps the first while their clips are merged here: x, then x and y, gives the first x
        // and y.
        auto& byName = clips[track.name];
        for (const engine::TimelineClip& clip : track.clips) byName.emplace(clip.name, &clip);
    }
}

void TimelineUnit::SetBinding(std::string_view trackName, engine::Object* target) {
    engine::TimelinePlayer* player = director.Get();
    if (player && bindings.contains(trackName)) player->SetBinding(trackName, target);
}

void TimelineUnit::Play() {
    if (engine::TimelinePlayer* player = director.Get()) player->Play();
}

const engine::TimelineClip* TimelineUnit::GetClip(std::string_view trackName, std::string_view clipName) const {
    const auto track = clips.find(trackName);
    if (track != clips.end()) {
        const auto clip = track->second.find(clipName);
        if (clip != track->second.end()) return clip->second;
    }
    Log::E("GetClip Error, Track does not contain clip, trackName: " + std::string(trackName) +
           ", clipName: " + std::string(clipName));
    return nullptr;
}
