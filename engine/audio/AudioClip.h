#pragma once
// A sound by resource path ("Audio/SFX/button_01"), with the length it plays
// for. The length comes from the header of the sound file beside the path
// (".wav" or ".ogg") or, where there is no sound file (headless data sets),
// from a small description of the same name: {"length": 0.42}.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources;

class AudioClip {
public:
    AudioClip(std::string name, std::string resourcePath, double length,
              std::optional<std::filesystem::path> file = std::nullopt, int frequency = 0, int channels = 0);

    // The bare name: the last part of the path ("button_01").
    const std::string& name() const { return name_; }
    const std::string& resourcePath() const { return resourcePath_; }
    // Seconds; 0 for a clip whose sound could not be read (it plays as silence of no length).
    double length() const { return length_; }
    // The sound data to play, when there is any.
    const std::optional<std::filesystem::path>& file() const { return file_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

    // Null, with a warning, when neither a sound file nor a description exists.
    static std::shared_ptr<const AudioClip> Load(std::string_view resourcePath);
    static std::shared_ptr<const AudioClip> Load(const Resources& resources, std::string_view resourcePath);

private:
    std::string name_;
    std::string resourcePath_;
    double length_ = 0.0;
    std::optional<std::filesystem::path> file_;
    int frequency_ = 0;
    int channels_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
