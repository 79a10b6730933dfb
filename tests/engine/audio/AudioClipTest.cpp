/*
 * Checks how AudioClip finds a sound's length, rate and channels from file headers or from a JSON
 * description. Small WAV, Vorbis and Opus files are assembled byte by byte in memory, written to a
 * temporary folder that serves as the resource root, and loaded through AudioClip::Load. The sound
 * data is filler, so the expected values can come from nothing but the headers and page positions.
 * The two tests on the plain AudioTest fixture use its own resources instead. Throughout, a clip
 * that can not be found gives null, while a sound file that is found but can not be read still
 * gives a clip, with the description's length or with 0.
 */
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "AudioTestSupport.h"
#include "engine/core/data/Resources.h"

namespace engine::testing {
namespace {

// Appends the lowest byte first, the order that WAV and Ogg use: 16 in 4 bytes becomes 10 00 00 00
// in hex. At most 8 bytes may be asked for, since a shift by 64 or more is undefined for this
// type.
void PutLe(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The cases below fill this by position, so the order of the fields must stay as it is or the
// numbers land in the wrong places.
struct WavShape {
    int rate = 22050;
    int channels = 1;
    int bits = 16;
    std::uint32_t dataBytes = 0;
    bool chunkBeforeData = false;
    // When set, the header claims this size while dataBytes bytes are written, so the two can
    // disagree on purpose.
    std::optional<std::uint32_t> declaredDataSize;
};

// Builds everything after the RIFF size first, because that size can be known only once the
// optional chunk and the data are in place.
std::string MakeWav(const WavShape& shape) {
    // Bytes for one sample across the channels: mono at 16 bits gives 1 * 16 / 8 = 2, and stereo
    // at 8 bits gives 2 as well.
    const int blockAlign = shape.channels * shape.bits / 8;
    std::string body = "WAVEfmt ";
    PutLe(body, 16, 4);
    // Format 1 is plain PCM, for which the fmt chunk is 16 bytes long, as written just before.
    PutLe(body, 1, 2);
    PutLe(body, static_cast<std::uint64_t>(shape.channels), 2);
    PutLe(body, static_cast<std::uint64_t>(shape.rate), 4);
    PutLe(body, static_cast<std::uint64_t>(shape.rate * blockAlign), 4);
    PutLe(body, static_cast<std::uint64_t>(blockAlign), 2);
    PutLe(body, static_cast<std::uint64_t>(shape.bits), 2);
    if (shape.chunkBeforeData) {
        body += "LIST";
        // The size of 3 leaves out the padding byte. A reader that skips exactly 3 bytes would
        // look for the data chunk one byte too early.
        PutLe(body, 3, 4);
        body += "abc";
        body.push_back('\0');  // odd chunks are padded to an even size
    }
    body += "data";
    PutLe(body, shape.declaredDataSize.value_or(shape.dataBytes), 4);
    body.append(shape.dataBytes, '\0');
    std::string file = "RIFF";
    // Counts from "WAVE" on, without the 8 bytes before it: with 100 bytes of data and no extra
    // chunk that is 36 + 100 = 136.
    PutLe(file, body.size(), 4);
    return file + body;
}

// Puts one packet in one page with a single length byte. The packet must stay below 255 bytes,
// because in Ogg a length of 255 means that the packet goes on in another segment.
std::string OggPage(std::uint8_t headerType, std::uint64_t granule, std::uint32_t sequence, const std::string& packet) {
    std::string page = "OggS";
    page.push_back('\0');
    page.push_back(static_cast<char>(headerType));
    PutLe(page, granule, 8);
    PutLe(page, 0x1234, 4);  // stream serial
    PutLe(page, sequence, 4);
    PutLe(page, 0, 4);  // checksum: not read
    page.push_back(1);
    page.push_back(static_cast<char>(packet.size()));
    return page + packet;
}

// An identification header followed by filler pages. The rate comes from the header and the end
// position from lastGranule, counted in samples: 66150 at 44100 Hz is 1.5 s.
std::string MakeVorbis(int rate, int channels, std::uint64_t lastGranule) {
    std::string id;
    id.push_back(1);
    id += "vorbis";
    PutLe(id, 0, 4);
    id.push_back(static_cast<char>(channels));
    PutLe(id, static_cast<std::uint64_t>(rate), 4);
    id.append(14, '\0');
    // Type 2 marks the first page of a stream and 4 the last. The middle page has all bits of its
    // position set, which in Ogg means that no packet ends there, so a reader must not take it for
    // a time.
    return OggPage(2, 0, 0, id) + OggPage(0, ~std::uint64_t{0}, 1, std::string(40, 'x')) +
           OggPage(4, lastGranule, 2, std::string(40, 'y'));
}

// Opus positions count at 48000 per second and include the skipped samples at the start. A last
// position of 96312 with a skip of 312 therefore means (96312 - 312) / 48000 = 2 s.
std::string MakeOpus(int channels, int preSkip, std::uint64_t lastGranule) {
    std::string head = "OpusHead";
    head.push_back(1);
    head.push_back(static_cast<char>(channels));
    PutLe(head, static_cast<std::uint64_t>(preSkip), 2);
    PutLe(head, 48000, 4);
    head.append(3, '\0');
    return OggPage(2, 0, 0, head) + OggPage(4, lastGranule, 1, std::string(20, 'z'));
}

// Clips read from sound files written into a folder of the test's own.
class AudioClipFileTest : public AudioTest {
protected:
    void SetUp() override {
        // The base goes first because the app whose root is set below has to exist. Removing the
        // folder beforehand clears what an interrupted run may have left.
        AudioTest::SetUp();
        root = std::filesystem::temp_directory_path() /
               ("audio-clip-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Audio/SFX");
        app->resources().SetRoot(root);
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        AudioTest::TearDown();
    }
    void Write(const std::string& path, const std::string& bytes) {
        // Binary mode keeps bytes that look like line ends unchanged on Windows. The stream is a
        // temporary and closes at the end of the statement, so the file is complete before a test
        // loads it.
        std::ofstream(root / path, std::ios::binary) << bytes;
    }

    std::filesystem::path root;
};

TEST_F(AudioTest, DescriptionGivesTheLengthOfAClipWithoutSound) {
    AudioClipPtr clip = AudioClip::Load("Audio/BGM/main");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "main");
    EXPECT_EQ(clip->resourcePath(), "Audio/BGM/main");
    EXPECT_DOUBLE_EQ(clip->length(), 4.0);
    EXPECT_EQ(clip->frequency(), 44100);
    // A clip known only from its description has a length to play for but no sound file behind it.
    EXPECT_FALSE(clip->file());
}

TEST_F(AudioTest, MissingOrMalformedClipsAreReportedAndGiveNothing) {
    EXPECT_FALSE(AudioClip::Load("Audio/SFX/nothing_here"));
    EXPECT_TRUE(log.Contains("Audio clip not found: Audio/SFX/nothing_here"));
    EXPECT_FALSE(AudioClip::Load("Audio/SFX/broken"));
    EXPECT_TRUE(log.Contains("bad description"));
    // A path that climbs out of the resource root with ".." gives no clip.
    EXPECT_FALSE(AudioClip::Load("../fixtures/Audio/BGM/main"));
}

struct WavCase {
    const char* name;
    WavShape shape;
    double length;
};

class WavLengthTest : public AudioClipFileTest, public ::testing::WithParamInterface<WavCase> {};

TEST_P(WavLengthTest, LengthComesFromTheHeader) {
    const WavCase& c = GetParam();
    Write("Audio/SFX/hit.wav", MakeWav(c.shape));
    AudioClipPtr clip = AudioClip::Load("Audio/SFX/hit");
    ASSERT_TRUE(clip);
    // Bytes divided by block size and rate: 33075 / 2 / 22050 = 0.75 for mono16, and 32000 / 2 /
    // 8000 = 2.0 for stereo8.
    EXPECT_NEAR(clip->length(), c.length, 1e-9);
    EXPECT_EQ(clip->frequency(), c.shape.rate);
    EXPECT_EQ(clip->channels(), c.shape.channels);
    ASSERT_TRUE(clip->file());
    EXPECT_EQ(clip->file()->filename(), "hit.wav");
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, WavLengthTest,
    ::testing::Values(WavCase{"mono16", {22050, 1, 16, 33075, false, {}}, 0.75},
                      WavCase{"stereo8", {8000, 2, 8, 32000, false, {}}, 2.0},
                      WavCase{"chunkBeforeData", {22050, 1, 16, 44100, true, {}}, 1.0},
                      // A stream header written before its size was known: the file's end bounds it.
                      WavCase{"unknownDataSize", {16000, 1, 16, 16000, false, 0xFFFFFFFFu}, 0.5}),
    [](const ::testing::TestParamInfo<WavCase>& param) { return std::string(param.param.name); });

TEST_F(AudioClipFileTest, OggLengthComesFromTheLastPage) {
    Write("Audio/SFX/wind.ogg", MakeVorbis(44100, 2, 44100 * 3 / 2));
    Write("Audio/SFX/voice.ogg", MakeOpus(1, 312, 48000 * 2 + 312));
    AudioClipPtr vorbis = AudioClip::Load("Audio/SFX/wind");
    // Loaded with its extension, unlike the clip above. Both forms find the file, and the
    // extension is dropped from the clip's name.
    AudioClipPtr opus = AudioClip::Load("Audio/SFX/voice.ogg");
    ASSERT_TRUE(vorbis);
    ASSERT_TRUE(opus);
    EXPECT_DOUBLE_EQ(vorbis->length(), 1.5);
    EXPECT_EQ(vorbis->channels(), 2);
    EXPECT_DOUBLE_EQ(opus->length(), 2.0);
    EXPECT_EQ(opus->name(), "voice");
}

TEST_F(AudioClipFileTest, SoundFileTakesPrecedenceOverItsDescription) {
    Write("Audio/SFX/hit.wav", MakeWav({22050, 1, 16, 22050, false, {}}));
    Write("Audio/SFX/hit.json", R"({"length": 9})");
    // The WAV holds 22050 / 2 / 22050 = 0.5 s. The description's 9 is ignored as long as the sound
    // file can be read.
    EXPECT_DOUBLE_EQ(AudioClip::Load("Audio/SFX/hit")->length(), 0.5);
}

TEST_F(AudioClipFileTest, UnreadableSoundFallsBackToItsDescriptionOrToSilence) {
    Write("Audio/SFX/described.wav", "RIFF....WAVEjunk");
    Write("Audio/SFX/described.json", R"({"length": 1.25})");
    Write("Audio/SFX/silent.ogg", "OggS but nothing more");
    AudioClipPtr described = AudioClip::Load("Audio/SFX/described");
    AudioClipPtr silent = AudioClip::Load("Audio/SFX/silent");
    ASSERT_TRUE(described);
    EXPECT_DOUBLE_EQ(described->length(), 1.25);
    // A broken sound without a description still gives a clip, of length 0 and with a message in
    // the log, so callers get silence and not a null pointer.
    ASSERT_TRUE(silent);
    EXPECT_DOUBLE_EQ(silent->length(), 0.0);
    EXPECT_TRUE(log.Contains("Audio clip Audio/SFX/silent"));
}

TEST_F(AudioClipFileTest, TruncatedHeadersAreRefusedWithoutReadingPastTheEnd) {
    const std::string whole = MakeWav({22050, 1, 16, 100, false, {}});
    // The cuts fall after "RIFF", after "WAVE", after the fmt chunk's size, inside the fmt fields,
    // and after the "data" tag but before its size.
    for (std::size_t cut : {4u, 12u, 20u, 30u, 40u}) {
        Write("Audio/SFX/cut.wav", whole.substr(0, cut));
        AudioClipPtr clip = AudioClip::Load("Audio/SFX/cut");
        ASSERT_TRUE(clip) << cut;
        EXPECT_DOUBLE_EQ(clip->length(), 0.0) << cut;
    }
}

}  // namespace
}  // namespace engine::testing
