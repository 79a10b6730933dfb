#pragma once
// What the header of a sound file tells without decoding it: how long it
// plays. Clips need their length headless too, so the game's timing does not
// depend on having an audio device.
#include <filesystem>
#include <istream>
#include <optional>
#include <string>

namespace engine {

struct AudioFileInfo {
    double length = 0.0;  // seconds
    int frequency = 0;    // samples per second
    int channels = 0;
};

// RIFF/WAVE: the format chunk and the size of the data chunk.
std::optional<AudioFileInfo> ReadWavInfo(std::istream& in, std::string* error);
// Ogg Vorbis or Opus: the identification header and the last page's granule position.
std::optional<AudioFileInfo> ReadOggInfo(std::istream& in, std::string* error);
// Picks the reader by the file's first bytes, whatever its extension.
std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file, std::string* error);

}  // namespace engine
