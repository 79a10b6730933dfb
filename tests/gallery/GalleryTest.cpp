/*
 * Boots the game into a hidden window, on an X display of its own when one starts and under SDL's
 * dummy driver otherwise, and measures how a screen's texts came out in a rendered frame. SetUp
 * settles the SDL environment before the base boot setup runs, BeforeBoot installs the panel
 * openers and the window, and StartInLanguage moves the persistent data path before it recreates
 * the settings. CheckTexts stands apart from the fixture: it takes an object tree and a frame and
 * returns its findings.
 */
#include "GalleryTest.h"

#include <cstdlib>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "core/settings/GameInnerSetting.h"
#include "engine/io/Paths.h"
#include "engine/ui/graphics/Text.h"
#include "framework/manager/UIMgr.h"
#include "online/boot/BootScreens.h"
#include "screens/house/MainPanel.h"

namespace gallerytest {

void GalleryTest::SetUp() {
    std::string error;
    // A display that does not start fails no test: the suite goes on under the dummy driver.
    if (xvfb_.Start(error)) {
        setenv("DISPLAY", xvfb_.name().c_str(), 1);
        // SDL lets this variable override its own choice of driver, so an inherited value would
        // keep the window off the new display.
        unsetenv("SDL_VIDEODRIVER");
        display_ = "Xvfb";
        // The X libraries SDL loads for a real window keep a few allocations
        // and are unloaded at exit, so the leak checker can neither name nor
        // suppress them: what is allocated while the window lives is left out
        // of the leak check (the headless suites keep it).
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
        leakCheckOff_ = true;
#endif
    } else {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        display_ = "dummy";
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    BootTest::SetUp();
    StartServer();
}

void GalleryTest::TearDown() {
    BootTest::TearDown();
    if (display_ == "Xvfb") unsetenv("DISPLAY");
#if defined(__SANITIZE_ADDRESS__)
    // The flag pairs this call with the disable in SetUp; a run under the dummy driver made none.
    if (leakCheckOff_) __lsan_enable();
    leakCheckOff_ = false;
#endif
}

void GalleryTest::BeforeBoot(engine::Application& app) {
    // BootTest only records the first screens; the gallery needs the real ones.
    for (const std::string_view name : {BootScreens::kResTool, BootScreens::kOutSide, BootScreens::kMain}) {
        // The name is captured by value because the opener runs after the loop has moved on.
        BootScreens::Install(std::string(name), [name](UILevel level, bool fade) {
            UIMgr::OpenPanel(std::string(name), level,
                             name == BootScreens::kMain ? std::make_shared<MainPanelData>() : nullptr, {}, {}, fade);
        });
    }
    engine::SdlWindowOptions options;
    options.width = 750;
    options.height = 1334;
    options.hidden = true;
    window_ = engine::InstallSdlWindow(app, options);
}

void GalleryTest::StartInLanguage(int language) {
    userFolder_ = std::string("user_") + screenshots::LanguageName(language);
    const std::filesystem::path folder = dir_ / userFolder_;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "desktop-host.json") << "{\"channel\": 0, \"notifications\": \"yes\"}";
    engine::Paths::SetPersistentDataPath(folder.string());
    // The reset comes after the path change, so the next Instance() is built with the new folder
    // in effect.
    GameInnerSetting::ResetInstance();
    GameInnerSetting::Instance().Language(language);
    GameInnerSetting::Instance().sloganShowed(true);
}

TextsSeen CheckTexts(const engine::GameObject& root, const engine::FrameImage& frame) {
    TextsSeen seen;
    for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(false)) {
        if (!text->enabled() || text->alpha() < 0.2f) continue;
        if (text->text().find_first_not_of(" \t\r\n") == std::string::npos) continue;
        if (text->maxVisibleCharacters() <= 0) continue;
        const screenshots::PixelBox box = screenshots::BoxOf(text->gameObject(), frame);
        if (box.width() <= 0 || box.height() <= 0) continue;
        const int cx = (box.left + box.right) / 2;
        const int cy = (box.bottom + box.top) / 2;
        // The centre decides. In a frame 750 wide, a box from 700 to 780 has its centre at 740 and
        // is checked; one from 720 to 800 has it at 760 and is listed as outside.
        if (cx < 0 || cy < 0 || cx >= frame.width || cy >= frame.height) {
            seen.outside.push_back(text->gameObject()->name());
            continue;
        }
        ++seen.checked;
        if (text->lineCount() > static_cast<int>(text->VisibleLines().size())) seen.cut.push_back(text->gameObject()->name());
        // This test does not depend on the one before it, so one text can be listed both as cut
        // and as blank.
        if (screenshots::Ink(frame, box, 90) < 8) seen.blank.push_back(text->gameObject()->name() + " \"" + text->text() + "\"");
    }
    return seen;
}

}  // namespace gallerytest
