#pragma once
// The whole game booted against the real server on loopback, drawn in a
// window: on an X display of the test's own (Xvfb) when Xvfb is installed,
// else offscreen under SDL's dummy driver. Each language is a new guest on a
// user folder of its own, so the boot screen shows its sign-in buttons.
#include <functional>
#include <string>
#include <vector>

#include "BootTest.h"
#include "ChildProcess.h"
#include "Screenshots.h"
#include "engine/render/SdlWindowRenderer.h"
#include "framework/manager/KUIManager.h"

namespace gallerytest {

class GalleryTest : public boottest::BootTest {
public:
    engine::Application& App() { return *app_; }
    // Steps frames until done holds; false after the bound.
    bool Until(const std::function<bool()>& done) { return Pump(done); }
    void StepSeconds(double seconds) { app_->StepFrames(static_cast<int>(seconds * 30.0 + 0.5)); }
    std::string Text(int docId) const { return Doc(docId); }

protected:
    void SetUp() override;
    void TearDown() override;
    void BeforeBoot(engine::Application& app) override;

    // A new guest in the language, through the sign-in buttons into the house.
    void StartInLanguage(int language);

    engine::SdlWindowRenderer* window_ = nullptr;
    // "Xvfb" or "dummy": where the window draws.
    std::string display_;

private:
    apptest::VirtualDisplay xvfb_;
    bool leakCheckOff_ = false;
};

// What a screen's texts showed in the last frame.
struct TextsSeen {
    int checked = 0;
    // Names (and texts) of those that drew no ink.
    std::vector<std::string> blank;
    // Names of those whose box lies outside the window.
    std::vector<std::string> outside;
    // Names of those with more lines than their box shows.
    std::vector<std::string> cut;
};
TextsSeen CheckTexts(const engine::GameObject& root, const engine::FrameImage& frame);

// One screen of the game: how to bring it up with the data it shows, and how to put it away.
struct GalleryScreen {
    // The panel (or widget) type; the picture's file name.
    std::string name;
    // The object whose texts must show; null when it did not open.
    std::function<engine::GameObject*(GalleryTest&)> open;
    // Null: the panel is closed by name.
    std::function<void(GalleryTest&)> close;
    // How long it is left to settle (fades, typewriters) before the picture.
    double seconds = 1.0;
    // A screen without texts of its own says why.
    std::string noTexts;
};

// The screens in the order they are opened: over the house first, then the places.
const std::vector<GalleryScreen>& Screens();

}  // namespace gallerytest
