/*
 * Works out playing time from a few header fields, without decoding samples. ReadAudioFileInfo
 * tells the format from the first four bytes and passes the same stream to the WAV or Ogg reader,
 * which measures it and goes back to the start. WAV length is data bytes over bytes per second;
 * Ogg length is the last sample position over the sample rate. Failures leave through Fail, which
 * fills in the reason only if the caller gave a place for it.
 */
#include "engine/audio/AudioFileInfo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {
namespace {

// Assembling the value byte by byte makes it independent of the host's byte order and alignment.
// The bytes 44 AC 00 00 (hex) give 44100. Widening before the shift keeps the top byte out of the
// sign bit of an int.
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint64_t Le64(const unsigned char* p) {
    return static_cast<std::uint64_t>(Le32(p)) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32);
}

// A short read also sets the stream's fail bit, and later seeks and reads then fail until it is
// cleared.
bool ReadExactly(std::istream& in, unsigned char* out, std::size_t count) {
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in.gcount()) == count;
}

std::optional<AudioFileInfo> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

// Puts the read position back where it was. A stream that cannot tell its end counts as size 0.
std::uint64_t StreamSize(std::istream& in) {
    const auto here = in.tellg();
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    in.seekg(here);
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

// The fixed part of a page. Its last byte, at offset 26, counts the lacing values that follow.
constexpr std::size_t kOggPageHeader = 27;
// The largest Ogg page: header, 255 lacing values and 255 * 255 bytes of data.
constexpr std::size_t kMaxOggPage = kOggPageHeader + 255 + 255 * 255;

}  // namespace

std::optional<AudioFileInfo> ReadWavInfo(std::istream& in, std::string* error) {
    const std::uint64_t fileSize = StreamSize(in);
    in.seekg(0);
    std::array<unsigned char, 12> riff{};
    if (!ReadExactly(in, riff.data(), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
        std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        return Fail(error, "not a RIFF/WAVE file");
    }
    std::optional<AudioFileInfo> info;
    std::uint32_t byteRate = 0;
    // The first chunk starts right after the 12 bytes of the RIFF header.
    std::uint64_t offset = riff.size();
    // A well-formed file has a handful of chunks; the bound keeps a corrupt one from looping.
    for (int chunk = 0; chunk < 64 && offset + 8 <= fileSize; ++chunk) {
        std::array<unsigned char, 8> head{};
        in.seekg(static_cast<std::streamoff>(offset));
        if (!ReadExactly(in, head.data(), head.size())) break;
        // Held in 64 bits so that adding a chunk size near the 32-bit maximum to the offset cannot
        // wrap round and send the walk backwards.
        const std::uint64_t size = Le32(head.data() + 4);
        const std::uint64_t body = offset + 8;
        if (std::memcmp(head.data(), "fmt ", 4) == 0) {
            // The 16 bytes common to all format chunks are enough here. Longer ones are stepped
            // over by offset, not by read position, so their extra bytes do no harm.
            if (size < 16) return Fail(error, "format chunk too short");
            std::array<unsigned char, 16> fmt{};
            if (!ReadExactly(in, fmt.data(), fmt.size())) return Fail(error, "format chunk cut short");
            AudioFileInfo found;
            found.channels = Le16(fmt.data() + 2);
            found.frequency = static_cast<int>(Le32(fmt.data() + 4));
            byteRate = Le32(fmt.data() + 8);
            info = found;
        } else if (std::memcmp(head.data(), "data", 4) == 0) {
            // Relies on the format chunk coming first, and keeps a byte rate of 0 out of the
            // division below.
            if (!info || byteRate == 0) return Fail(error, "data chunk before a usable format chunk");
            // Streams written without knowing their size leave it at the maximum: the file end bounds it.
            const std::uint64_t available = fileSize > body ? fileSize - body : 0;
            // For example, 88200 bytes at 176400 bytes per second last 0.5 seconds.
            info->length = static_cast<double>(std::min(size, available)) / byteRate;
            return info;
        }
        // Chunks are padded to an even length that the size field leaves out: a chunk at 12 with
        // size 5 has its body at 20, and the next chunk starts at 26.
        offset = body + size + (size & 1u);
    }
    return Fail(error, "no data chunk");
}

std::optional<AudioFileInfo> ReadOggInfo(std::istream& in, std::string* error) {
    const std::uint64_t fileSize = StreamSize(in);
    in.seekg(0);
    std::array<unsigned char, kOggPageHeader> page{};
    if (!ReadExactly(in, page.data(), page.size()) || std::memcmp(page.data(), "OggS", 4) != 0) {
        return Fail(error, "not an Ogg file");
    }
    // Names the logical stream, so that pages of other streams in the same file are passed over
    // when looking for the end.
    const std::uint32_t serial = Le32(page.data() + 14);
    const std::size_t segments = page[26];
    std::vector<unsigned char> lacing(segments);
    if (!ReadExactly(in, lacing.data(), segments)) return Fail(error, "first page cut short");
    std::array<unsigned char, 19> id{};
    // The first lacing value bounds the first packet. 19 bytes cover every field read below; a
    // page without segments gives 0 and is turned down as neither format.
    const std::size_t idSize = std::min<std::size_t>(id.size(), segments == 0 ? 0 : lacing[0]);
    if (!ReadExactly(in, id.data(), idSize)) return Fail(error, "identification header cut short");

    AudioFileInfo info;
    double granuleRate = 0.0;
    std::uint64_t preSkip = 0;
    // Vorbis has a type byte, the word "vorbis" and a four-byte version, which puts the channels
    // at 11 and the rate at 12 to 15; hence the minimum of 16.
    if (idSize >= 16 && id[0] == 1 && std::memcmp(id.data() + 1, "vorbis", 6) == 0) {
        info.channels = id[11];
        info.frequency = static_cast<int>(Le32(id.data() + 12));
        granuleRate = info.frequency;
    } else if (idSize >= 16 && std::memcmp(id.data(), "OpusHead", 8) == 0) {
        info.channels = id[9];
        // Samples the decoder throws away at the start. They are counted in the granule position,
        // so they come off the length.
        preSkip = Le16(id.data() + 10);
        info.frequency = 48000;  // Opus granules always count 48 kHz samples
        granuleRate = 48000.0;
    } else {
        return Fail(error, "neither Vorbis nor Opus");
    }
    if (granuleRate <= 0.0) return Fail(error, "no sample rate");

    // The last page of the stream carries the position of its final sample.
    const std::uint64_t tailSize = std::min<std::uint64_t>(fileSize, kMaxOggPage * 2);
    std::vector<unsigned char> tail(tailSize);
    in.clear();
    in.seekg(static_cast<std::streamoff>(fileSize - tailSize));
    if (!ReadExactly(in, tail.data(), tail.size())) return Fail(error, "unreadable end of file");
    // Searches backwards, so the first match is the last page. It begins at the last offset where
    // a full header fits: with a tail of 100 bytes the first look is at 73, and the reads at p + 6
    // and p + 14 stay inside the buffer.
    for (std::size_t i = tail.size() >= kOggPageHeader ? tail.size() - kOggPageHeader + 1 : 0; i-- > 0;) {
        const unsigned char* p = tail.data() + i;
        if (std::memcmp(p, "OggS", 4) != 0 || Le32(p + 14) != serial) continue;
        const std::uint64_t granule = Le64(p + 6);
        if (granule == ~std::uint64_t{0}) continue;  // a page on which no packet ends
        // An Opus granule of 96312 with a pre-skip of 312 gives 96000 / 48000 = 2 seconds. The
        // comparison keeps the unsigned subtraction from wrapping when the stream is shorter than
        // its pre-skip.
        info.length = granule > preSkip ? static_cast<double>(granule - preSkip) / granuleRate : 0.0;
        return info;
    }
    return Fail(error, "no final page");
}

std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, "cannot open " + file.string());
    std::array<unsigned char, 4> magic{};
    if (!ReadExactly(in, magic.data(), magic.size())) return Fail(error, "empty or too short");
    if (std::memcmp(magic.data(), "RIFF", 4) == 0) return ReadWavInfo(in, error);
    if (std::memcmp(magic.data(), "OggS", 4) == 0) return ReadOggInfo(in, error);
    return Fail(error, "unknown sound format");
}

}  // namespace engine
