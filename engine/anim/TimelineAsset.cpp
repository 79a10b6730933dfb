/*
 * Turns timeline JSON into a read-only TimelineAsset. Load and Parse go through the shared helpers
 * to FromJson, which reads the JSON into plain records first and then builds tracks and clips from
 * them, settling types, start times, lengths and the sounds and curves they use. The constructor
 * works out the whole length if none was given. Data that cannot be read gives null, while a track
 * of unknown type costs only that track.
 */
#include "engine/anim/TimelineAsset.h"

#include <algorithm>

#include "engine/anim/AnimationData.h"
#include "engine/anim/AssetLoading.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"

namespace engine {
namespace {

struct TimelineClipData {
    std::string name;
    double start = 0.0;
    // Negative stands for "not given"; 0 is a length of its own.
    double duration = -1.0;
    std::string state;
    nlohmann::json animation;
    std::string audio;
    float volume = 1.0f;
};
ENGINE_JSON_RECORD(TimelineClipData, name, start, duration, state, animation, audio, volume)

struct TimelineTrackData {
    std::string name;
    std::string type;
    std::vector<TimelineClipData> clips;
};
ENGINE_JSON_RECORD(TimelineTrackData, name, type, clips)

struct TimelineAssetData {
    std::string name;
    double duration = -1.0;
    std::vector<TimelineTrackData> tracks;
};
ENGINE_JSON_RECORD(TimelineAssetData, name, duration, tracks)

}  // namespace

const TimelineClip* TimelineTrack::FindClip(std::string_view clipName) const {
    for (const TimelineClip& clip : clips) {
        if (clip.name == clipName) return &clip;
    }
    return nullptr;
}

TimelineAsset::TimelineAsset(std::string name, double duration, std::vector<TimelineTrack> tracks)
    : name_(std::move(name)), duration_(duration), tracks_(std::move(tracks)) {
    // A negative duration asks for the latest clip end: clips from 0 to 3 and from 3 to 4 give 4,
    // and a timeline without clips gives 0. The loop reads tracks_ because the parameter has been
    // moved from.
    if (duration_ >= 0.0) return;
    duration_ = 0.0;
    for (const TimelineTrack& track : tracks_) {
        for (const TimelineClip& clip : track.clips) duration_ = std::max(duration_, clip.end());
    }
}

// The first track of that name, null when there is none; the pointer is good no longer than the
// asset.
const TimelineTrack* TimelineAsset::FindTrack(std::string_view trackName) const {
    for (const TimelineTrack& track : tracks_) {
        if (track.name == trackName) return &track;
    }
    return nullptr;
}

std::shared_ptr<const TimelineAsset> TimelineAsset::FromJson(const nlohmann::json& value, const std::string& source) {
    TimelineAssetData data;
    std::string error;
    if (!ReadAnimationData(value, data, &error)) {
        LogSink::Write(LogSeverity::Error, "Timeline " + source + ": " + error);
        return nullptr;
    }
    std::vector<TimelineTrack> tracks;
    for (const TimelineTrackData& trackData : data.tracks) {
        TimelineTrack track;
        track.name = trackData.name;
        if (trackData.type == "activation") track.type = TimelineTrackType::Activation;
        else if (trackData.type == "animation") track.type = TimelineTrackType::Animation;
        else if (trackData.type == "audio") track.type = TimelineTrackType::Audio;
        else {
            LogSink::Write(LogSeverity::Warning, "Timeline " + source + ": track '" + trackData.name +
                                                     "' of unknown type '" + trackData.type + "' is left out");
            continue;
        }
        for (const TimelineClipData& clipData : trackData.clips) {
            TimelineClip clip;
            clip.name = clipData.name;
            // Only the start moves: a clip at -1 with duration 3 runs from 0 to 3, not to 2.
            clip.start = std::max(0.0, clipData.start);
            clip.state = clipData.state;
            clip.volume = clipData.volume;
            const std::string where = source + " track " + track.name + " clip " + clip.name;
            if (!clipData.animation.is_null()) {
                clip.animation = AnimationClip::FromPathOrJson(clipData.animation, where);
            }
            if (!clipData.audio.empty()) clip.audio = AudioClip::Load(clipData.audio);
            // A given length wins, then the sound's, then the curves'. A clip with only a state
            // and no length keeps 0.
            if (clipData.duration >= 0.0) clip.duration = clipData.duration;
            else if (clip.audio) clip.duration = clip.audio->length();
            else if (clip.animation) clip.duration = clip.animation->length();
            track.clips.push_back(std::move(clip));
        }
        tracks.push_back(std::move(track));
    }
    // An unnamed timeline takes the last part of its source: "Timeline/door" becomes "door".
    return std::make_shared<TimelineAsset>(data.name.empty() ? anim_assets::BareName(source) : data.name, data.duration,
                                           std::move(tracks));
}

std::shared_ptr<const TimelineAsset> TimelineAsset::Parse(std::string_view text, const std::string& source) {
    return anim_assets::Parse<TimelineAsset>(text, source, "Timeline");
}

std::shared_ptr<const TimelineAsset> TimelineAsset::Load(std::string_view resourcePath) {
    return anim_assets::Load<TimelineAsset>(resourcePath);
}

}  // namespace engine
