/*
 * Turns a resource path into a clip whose length is known before anything plays. Load tries a
 * sound file's header first, then a JSON description, and last settles for a clip of no length
 * when a sound file was located but nothing gave its length. Each failed reading is logged and the
 * search goes on, so one call can log an error and still return a clip.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioFileInfo.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/json/RecordSerializer.h"

namespace engine {
namespace {

struct AudioClipDescription {
    double length = 0.0;
    int frequency = 0;
    int channels = 0;
};
ENGINE_JSON_RECORD(AudioClipDescription, length, frequency, channels)

std::string BareName(std::string_view path) {
    // "Audio/SFX/button_01.wav" gives "button_01". One extension at most is removed, and a name
    // that is nothing but ".wav" is kept whole, so stripping never leaves an empty name.
    const std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (std::string_view extension : {".wav", ".ogg"}) {
        if (name.size() > extension.size() && name.substr(name.size() - extension.size()) == extension) {
            name.remove_suffix(extension.size());
            break;
        }
    }
    return std::string(name);
}

// The match is case-sensitive: a path ending in ".WAV" counts as bare and gets extensions appended
// to it.
bool HasSoundExtension(std::string_view path) {
    return path.ends_with(".wav") || path.ends_with(".ogg");
}

}  // namespace

// Negative and NaN lengths both fail the comparison and become 0, so callers can rely on a length
// that is at least 0.
AudioClip::AudioClip(std::string name, std::string resourcePath, double length,
                     std::optional<std::filesystem::path> file, int frequency, int channels)
    : name_(std::move(name)),
      resourcePath_(std::move(resourcePath)),
      length_(length > 0.0 ? length : 0.0),
      file_(std::move(file)),
      frequency_(frequency),
      channels_(channels) {}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view resourcePath) {
    Application* application = Application::TryCurrent();
    if (!application) {
        LogSink::Write(LogSeverity::Warning,
                       "Audio clip " + std::string(resourcePath) + " asked for with no application");
        return nullptr;
    }
    return Load(application->resources(), resourcePath);
}

std::shared_ptr<const AudioClip> AudioClip::Load(const Resources& resources, std::string_view resourcePath) {
    const std::string path(resourcePath);
    const std::string name = BareName(path);
    std::optional<std::filesystem::path> sound;
    if (HasSoundExtension(path)) {
        sound = resources.Locate(path);
    } else {
        for (const char* extension : {".wav", ".ogg"}) {
            // The first hit wins, so a ".wav" hides an ".ogg" of the same name. When both miss,
            // sound ends up empty.
            if ((sound = resources.Locate(path + extension))) break;
        }
    }

    std::string soundError;
    if (sound) {
        if (auto info = ReadAudioFileInfo(*sound, &soundError)) {
            // The clip keeps the path as it was asked for, without the extension that was found.
            return std::make_shared<AudioClip>(name, path, info->length, sound, info->frequency, info->channels);
        }
        LogSink::Write(LogSeverity::Error, "Audio clip " + path + ": " + sound->string() + ": " + soundError);
    }

    // A description is only looked for under the bare path, never under a sound file's name.
    if (!HasSoundExtension(path)) {
        if (auto described = resources.Locate(path + ".json")) {
            std::optional<std::string> text = resources.LoadText(path + ".json");
            AudioClipDescription description;
            std::string error;
            if (text && json::ReadRecord(*text, description, &error)) {
                // Passes on a sound file whose header could not be read, so the clip takes its
                // timing from the description and still offers the file to the backend.
                return std::make_shared<AudioClip>(name, path, description.length, sound, description.frequency,
                                                   description.channels);
            }
            LogSink::Write(LogSeverity::Error, "Audio clip " + path + ": bad description: " + error);
        }
    }

    if (sound) {
        // The file is there but unreadable: it plays as silence of no length.
        return std::make_shared<AudioClip>(name, path, 0.0, sound);
    }
    LogSink::Write(LogSeverity::Warning, "Audio clip not found: " + path);
    return nullptr;
}

}  // namespace engine
