// The built game program in its own process, under a real X display that
// the test starts, against the real game server on a free loopback port
// with a database of its own: in each language it boots to its first screen
// (the sign-in buttons of a player who chose the language before), writes
// its window's picture through its own --screenshot option, and the picture
// is checked: the screen drew, the button labels drew, and the labels differ
// between the languages. F12 opens the developer panel only in a program
// started with the testers' flag. Skipped, with the reason, only when Xvfb
// cannot run.
#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "BootTest.h"
#include "ChildProcess.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/io/Paths.h"

namespace apptest {
namespace {

constexpr int kFrames = 90;  // three seconds at the game's 30 frames per second

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::array<std::uint8_t, 3>> pixels;  // rows from the top

    const std::array<std::uint8_t, 3>& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

std::optional<Picture> ReadPng(const std::filesystem::path& file, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) {
        error = SDL_GetError();
        return std::nullopt;
    }
    Picture picture;
    picture.width = rgb->w;
    picture.height = rgb->h;
    picture.pixels.reserve(static_cast<std::size_t>(rgb->w) * rgb->h);
    SDL_LockSurface(rgb);
    for (int y = 0; y < rgb->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + static_cast<std::ptrdiff_t>(y) * rgb->pitch;
        for (int x = 0; x < rgb->w; ++x) picture.pixels.push_back({row[x * 4], row[x * 4 + 1], row[x * 4 + 2]});
    }
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    return picture;
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sanitizers' findings about the program's own code. The display's
// libraries leave a few allocations behind when SDL unloads them at exit:
// the leak checker can no longer name their frames and may even file them
// under the program, at offsets past its loaded image. The program itself
// is built with debug information, so a frame of ours is always named
// ("#3 0x... in Function() <source>:<line>"); a leak is ours only when one
// of its named frames lies in this project's code.
bool FrameIsOurs(const std::string& frame) {
    if (frame.find(" in ") == std::string::npos) return false;
    for (const char* path : {WOODCARVER_SOURCE_DIR, WOODCARVER_BINARY_DIR}) {
        if (frame.find(path) != std::string::npos) return true;
    }
    return false;
}

std::vector<std::string> OwnFindings(const std::string& output) {
    const auto mentionsOurs = [](const std::string& text) {
        std::istringstream frames(text);
        std::string frame;
        while (std::getline(frames, frame)) {
            if (FrameIsOurs(frame)) return true;
        }
        return false;
    };
    std::vector<std::string> findings;
    std::istringstream lines(output);
    std::string line;
    std::string block;
    const auto flush = [&] {
        if (!block.empty() && mentionsOurs(block)) findings.push_back(block);
        block.clear();
    };
    while (std::getline(lines, line)) {
        if (line.find("ERROR: AddressSanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos) {
            findings.push_back(line);
        }
        if (line.find("leak of") != std::string::npos || line.find("SUMMARY:") != std::string::npos) flush();
        if (line.find("leak of") != std::string::npos || !block.empty()) block += line + "\n";
    }
    flush();
    return findings;
}

// The guest button: 40 canvas units below the middle, 440 by 84 (the
// canvas is 750 units wide), in the picture's pixels.
struct Box {
    int left, top, right, bottom;
};

Box GuestButton(const Picture& picture) {
    const float scale = static_cast<float>(picture.width) / 750.0f;
    const int cx = picture.width / 2;
    const int cy = picture.height / 2 + static_cast<int>(40 * scale);
    const int hw = static_cast<int>(200 * scale);
    const int hh = static_cast<int>(36 * scale);
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

int CountIn(const Picture& picture, const Box& box, bool (*match)(const std::array<std::uint8_t, 3>&)) {
    int count = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) count += match(picture.At(x, y)) ? 1 : 0;
    }
    return count;
}

bool IsWood(const std::array<std::uint8_t, 3>& p) {
    return std::abs(p[0] - 0x8A) < 12 && std::abs(p[1] - 0x5A) < 12 && std::abs(p[2] - 0x34) < 12;
}

bool IsCream(const std::array<std::uint8_t, 3>& p) { return p[0] > 200 && p[1] > 190 && p[2] > 160; }

int DifferingPixels(const Picture& a, const Picture& b, const Box& box) {
    int count = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) count += a.At(x, y) != b.At(x, y) ? 1 : 0;
    }
    return count;
}

class WindowedProgramTest : public boottest::BootTest {
protected:
    void SetUp() override {
        std::string error;
        if (!display_.Start(error)) GTEST_SKIP() << "no X display for the program: " << error;
        BootTest::SetUp();
        StartServer();
    }

    // A player who chose the language before: the settings file says so and
    // that the slogan was shown.
    std::filesystem::path PrepareUser(int language, const std::string& name) {
        const std::filesystem::path user = dir_ / name;
        std::filesystem::create_directories(user);
        engine::Paths::SetPersistentDataPath(user.string());
        GameInnerSetting::ResetInstance();
        GameInnerSetting::Instance().Language(language);
        GameInnerSetting::Instance().sloganShowed(true);
        GameInnerSetting::ResetInstance();
        return user;
    }

    // Runs the program to its first screen; the picture, or a failure.
    std::optional<Picture> Run(int language, const std::string& name, std::vector<std::string> extra = {}) {
        const std::filesystem::path user = PrepareUser(language, name);
        const std::filesystem::path shots = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(shots);
        const std::filesystem::path picture = shots / ("woodcarver_" + name + ".png");
        std::filesystem::remove(picture);
        const std::filesystem::path output = dir_ / (name + ".log");
        ChildProcess program;
        std::string error;
        std::vector<std::string> args{"--server", ServerAddress(), "--user-data", user.string(), "--assets",
                                      std::string(WOODCARVER_SOURCE_DIR) + "/assets", "--data",
                                      std::string(WOODCARVER_BINARY_DIR) + "/data", "--frames", std::to_string(kFrames),
                                      "--screenshot", picture.string(), "--mute"};
        args.insert(args.end(), extra.begin(), extra.end());
        const bool started = program.Start(
            WOODCARVER_PROGRAM, args,
            {{"DISPLAY", display_.name()},
             {"SDL_VIDEODRIVER", ""},
             {"SDL_AUDIODRIVER", "dummy"},
             {"LC_ALL", ""},
             {"LC_MESSAGES", ""},
             {"LANG", "en_US.UTF-8"},
             // Leaks are read from the output below rather than ending the run.
             {"LSAN_OPTIONS", "exitcode=0"}},
            output, -1, error);
        EXPECT_TRUE(started) << error;
        if (!started) return std::nullopt;
        const std::optional<int> status = program.Wait(std::chrono::seconds(90));
        const std::string said = ReadText(output);
        EXPECT_EQ(std::optional<int>(0), status) << "the program failed; its output:\n" << said;
        for (const std::string& finding : OwnFindings(said)) ADD_FAILURE() << "in the program:\n" << finding;
        if (status != 0) return std::nullopt;
        std::optional<Picture> read = ReadPng(picture, error);
        EXPECT_TRUE(read) << picture << ": " << error << "\n" << ReadText(output);
        return read;
    }

    VirtualDisplay display_;
};

TEST_F(WindowedProgramTest, TheProgramBootsToItsSignInButtonsInEachLanguage) {
    struct LanguageCase {
        int language;
        const char* name;
    };
    const LanguageCase cases[] = {{0, "en"}, {1, "zh_CN"}, {2, "zh_HK"}};
    std::vector<Picture> pictures;
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Picture> picture = Run(c.language, c.name);
        ASSERT_TRUE(picture);
        ASSERT_GT(picture->width, 100);
        ASSERT_GT(picture->height, 100);

        std::set<std::array<std::uint8_t, 3>> colours(picture->pixels.begin(), picture->pixels.end());
        EXPECT_GT(colours.size(), 20u) << "the window shows next to nothing";
        const Box button = GuestButton(*picture);
        const int area = (button.right - button.left) * (button.bottom - button.top);
        EXPECT_GT(CountIn(*picture, button, IsWood), area / 2) << "the guest button is not drawn";
        EXPECT_GT(CountIn(*picture, button, IsCream), 30) << "the guest button has no label";
        pictures.push_back(std::move(*picture));
    }
    ASSERT_EQ(3u, pictures.size());
    ASSERT_EQ(pictures[0].width, pictures[1].width);
    ASSERT_EQ(pictures[0].height, pictures[2].height);
    const Box button = GuestButton(pictures[0]);
    EXPECT_GT(DifferingPixels(pictures[0], pictures[1], button), 30) << "English and simplified Chinese look the same";
    EXPECT_GT(DifferingPixels(pictures[1], pictures[2], button), 30)
        << "simplified and traditional Chinese look the same";
    EXPECT_GT(DifferingPixels(pictures[0], pictures[2], button), 30) << "English and traditional Chinese look the same";
}

// The developer panel's "Skip hours" button: 20 canvas units left of the
// middle, its top 150 below the screen's top, 220 by 70.
Box SkipHoursButton(const Picture& picture) {
    const float scale = static_cast<float>(picture.width) / 750.0f;
    const int cx = picture.width / 2 - static_cast<int>(20 * scale);
    const int cy = static_cast<int>(185 * scale);
    return {cx - static_cast<int>(100 * scale), cy - static_cast<int>(28 * scale), cx + static_cast<int>(100 * scale),
            cy + static_cast<int>(28 * scale)};
}

TEST_F(WindowedProgramTest, OnlyTheTestersFlagLetsF12OpenTheDeveloperPanel) {
    const std::filesystem::path script = dir_ / "press-f12.txt";
    std::ofstream(script) << "wait 60\nkey f12\n";
    struct FlagCase {
        const char* name;
        bool developer;
    };
    for (const FlagCase c : {FlagCase{"player", false}, FlagCase{"tester", true}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> extra{"--input", script.string()};
        if (c.developer) extra.push_back("--developer");
        std::optional<Picture> picture = Run(0, std::string("f12_") + c.name, extra);
        ASSERT_TRUE(picture);
        const Box skip = SkipHoursButton(*picture);
        const int area = (skip.right - skip.left) * (skip.bottom - skip.top);
        const int wood = CountIn(*picture, skip, IsWood);
        const Box guest = GuestButton(*picture);
        const int guestArea = (guest.right - guest.left) * (guest.bottom - guest.top);
        if (c.developer) {
            EXPECT_GT(wood, area / 2) << "the developer panel is not up";
            EXPECT_LT(CountIn(*picture, guest, IsWood), guestArea / 4) << "the panel does not cover the boot screen";
        } else {
            EXPECT_LT(wood, area / 10) << "a player's F12 opened something";
            EXPECT_GT(CountIn(*picture, guest, IsWood), guestArea / 2) << "the sign-in buttons are gone";
        }
    }
}

}  // namespace
}  // namespace apptest
