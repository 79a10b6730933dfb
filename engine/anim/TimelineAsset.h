#pragma once
// A timeline as data: tracks of timed clips, each track bound by its name to
// an object of the scene when played.
//   {"name": "HouseCutScene", "duration": 12,
//    "tracks": [
//      {"name": "OldMan", "type": "animation", "clips": [
//          {"name": "walk", "start": 0, "duration": 3, "state": "Walk"},
//          {"name": "turn", "start": 3, "duration": 1, "animation": {"curves": [...]}}]},
//      {"name": "Props", "type": "activation", "clips": [{"name": "shown", "start": 1, "duration": 4}]},
//      {"name": "Sound", "type": "audio", "clips": [{"name": "door", "start": 2, "audio": "Audio/SFX/door"}]}]}
// Activation tracks show their object while a clip runs and hide it
// otherwise; animation clips play a state on the bound animator when they
// start, or drive the bound object with curves (an animation clip, by path
// or in place) while they run; audio clips play once on the bound audio
// source when they start. Without "duration" a timeline lasts until its last
// clip ends; an audio clip without one lasts as long as its sound.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"

namespace engine {

enum class TimelineTrackType { Activation, Animation, Audio };

struct TimelineClip {
    std::string name;
    double start = 0.0;
    double duration = 0.0;
    std::string state;
    AnimationClipPtr animation;
    AudioClipPtr audio;
    float volume = 1.0f;

    double end() const { return start + duration; }
};

struct TimelineTrack {
    std::string name;
    TimelineTrackType type = TimelineTrackType::Activation;
    std::vector<TimelineClip> clips;

    // The first clip of that name; null when there is none.
    const TimelineClip* FindClip(std::string_view clipName) const;
};

class TimelineAsset {
public:
    TimelineAsset(std::string name, double duration, std::vector<TimelineTrack> tracks);

    const std::string& name() const { return name_; }
    double duration() const { return duration_; }
    const std::vector<TimelineTrack>& tracks() const { return tracks_; }
    const TimelineTrack* FindTrack(std::string_view trackName) const;

    // Null, logged with the source's name, when the data is malformed.
    static std::shared_ptr<const TimelineAsset> FromJson(const nlohmann::json& value, const std::string& source);
    static std::shared_ptr<const TimelineAsset> Parse(std::string_view text, const std::string& source);
    // A timeline file by resource path ("Timeline/cutscene_closeup_01"); null (logged) when missing or malformed.
    static std::shared_ptr<const TimelineAsset> Load(std::string_view resourcePath);

private:
    std::string name_;
    double duration_ = 0.0;
    std::vector<TimelineTrack> tracks_;
};

using TimelineAssetPtr = std::shared_ptr<const TimelineAsset>;

}  // namespace engine
