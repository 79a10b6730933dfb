/*
 * Gives the screen tests a window that needs no display, measures what was drawn in it and files
 * the pictures by suite and language. A ScreenshotWindow takes the SDL session in Start and puts
 * its window on the application in Open; Save and InkIn then both work through the window pointer
 * that Open left behind. InkIn reads the frame, has BoxOf turn the object into frame pixels and
 * lets Ink count inside that box. The session has to outlast the window, so Stop comes last.
 */
#include "Screenshots.h"

#include <cstdlib>

#include "engine/core/object/ObjectOps.h"
#include "engine/io/Screen.h"
#include "engine/render/SdlSession.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/manager/KUIManager.h"

namespace screenshots {

::testing::internal::ParamGenerator<int> AllLanguages() { return ::testing::Range(0, kLanguageCount); }

const char* LanguageName(int language) {
    // Must keep kLanguageCount entries in the settings' order, since the range check tests against
    // that constant and not against the array.
    static const char* const kNames[] = {"en", "zh_cn", "zh_hk"};
    return language >= 0 && language < kLanguageCount ? kNames[language] : "unknown";
}

std::string LanguageCaseName(const ::testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"English", "SimplifiedChinese", "TraditionalChinese"};
    return info.param >= 0 && info.param < kLanguageCount ? kNames[info.param] : "Language" + std::to_string(info.param);
}

// An existing folder is fine; one that cannot be made throws, because no error code is passed.
std::filesystem::path Folder(std::string_view suite) {
    const auto folder = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots" / suite;
    std::filesystem::create_directories(folder);
    return folder;
}

// The two cuts are independent: "screens_tests" loses its prefix, and the "tests" that is left no
// longer ends in "_tests", so it stays. When the link cannot be read the name is "tests".
std::string SuiteName() {
    std::error_code ec;
    std::string name = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
    if (ec || name.empty()) return "tests";
    constexpr std::string_view kPrefix = "screens_";
    constexpr std::string_view kSuffix = "_tests";
    if (name.starts_with(kPrefix)) name.erase(0, kPrefix.size());
    if (name.ends_with(kSuffix)) name.erase(name.size() - kSuffix.size());
    return name;
}

// Corner 0 serves as the lower left and corner 2 as the upper right. Both are projected to screen
// points and then scaled to the frame: with a screen 375 wide and a frame 750 wide, sx is 2 and a
// corner at x 100 lands on pixel 200. Without an object, a RectTransform, a manager or a frame the
// box is all zeros, in which Ink counts nothing.
PixelBox BoxOf(const engine::GameObject* object, const engine::FrameImage& frame) {
    const auto* rect = object ? dynamic_cast<const engine::RectTransform*>(object->transform()) : nullptr;
    const KUIManager* manager = KUIManager::Instance();
    if (!rect || !manager || frame.empty()) return {};
    const auto corners = rect->GetWorldCorners();
    const engine::Camera* camera = manager->UICamera();
    const engine::Vector2 low = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    const engine::Vector2 high = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    const float sx = width > 0 ? static_cast<float>(frame.width) / width : 1.0f;
    const float sy = height > 0 ? static_cast<float>(frame.height) / height : 1.0f;
    return {static_cast<int>(low.x * sx), static_cast<int>(low.y * sy), static_cast<int>(high.x * sx),
            static_cast<int>(high.y * sy)};
}

// The right and top edges are not part of the box. With white paper (255, 255, 255), a pixel of
// (200, 180, 190) differs by 55 + 75 + 65 = 195 and is not counted at a contrast of 200. The paper
// pixel must show the background: if the inset lands on a border or a letter, the count turns
// round.
int Ink(const engine::FrameImage& frame, const PixelBox& box, int contrast, int inset) {
    const engine::Rgba paper = frame.At(box.left + inset, box.bottom + inset);
    int count = 0;
    for (int y = box.bottom; y < box.top; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const engine::Rgba p = frame.At(x, y);
            count += std::abs(p.r - paper.r) + std::abs(p.g - paper.g) + std::abs(p.b - paper.b) > contrast ? 1 : 0;
        }
    }
    return count;
}

void AddAtlases() {
    engine::GameObject* atlases = engine::GameObject::Create("Atlases");
    atlases->AddComponent<AtlasManager>();
    engine::DontDestroyOnLoad(atlases);
}

ScreenshotWindow::~ScreenshotWindow() { Stop(); }

bool ScreenshotWindow::Start(std::string& error) {
    // Replaces a driver already set in the environment, and has to happen before Acquire, as SDL
    // chooses its video driver when it initialises.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    session_ = engine::SdlSession::Acquire(error);
    if (!session_) error = "SDL cannot start even its dummy video driver: " + error;
    return session_ != nullptr;
}

engine::SdlWindowRenderer* ScreenshotWindow::Open(engine::Application& app, std::string& error) {
    engine::SdlWindowOptions options;
    options.width = 750;
    options.height = 1334;
    options.hidden = true;
    window_ = engine::InstallSdlWindow(app, options);
    if (!window_) {
        error = "the offscreen window did not open";
    } else if (!window_->fonts()) {
        // Only the pointer is cleared here, so that the caller gets null and Save and InkIn report
        // a missing window.
        error = window_->fontError();
        window_ = nullptr;
    }
    return window_;
}

// A second call changes nothing, so a fixture may call this itself and still leave the destructor
// to run.
void ScreenshotWindow::Stop() {
    window_ = nullptr;
    session_.reset();
}

// A failed write marks the test as failed but does not end it, and the path comes back either way.
// Name "bag" in language 1 gives "bag_zh_cn.png".
std::filesystem::path ScreenshotWindow::Save(const std::string& name, int language) {
    const auto file = Folder(suite_) / (name + "_" + LanguageName(language) + ".png");
    EXPECT_TRUE(window_ && window_->SaveScreenshot(file)) << file;
    return file;
}

// The box follows the object's present transform while the pixels are those of the last frame, so
// after moving an object a new frame must be drawn before measuring. A null object gives 0 without
// a failure of its own.
int ScreenshotWindow::InkIn(const engine::GameObject* object, int contrast, int inset) {
    if (!window_) {
        ADD_FAILURE() << "no window to read";
        return 0;
    }
    const engine::FrameImage frame = window_->ReadFrame();
    EXPECT_FALSE(frame.empty()) << "nothing drawn yet";
    if (frame.empty() || !object) return 0;
    return Ink(frame, BoxOf(object, frame), contrast, inset);
}

}  // namespace screenshots
