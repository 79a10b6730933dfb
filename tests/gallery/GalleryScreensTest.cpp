// Every screen of the game in each language: a new guest signs in on the boot
// screen, then each screen of the table opens over the house (or in its
// place), is drawn, written to <build>/screenshots/gallery/<language>/<screen>.png
// and read back: every text it shows must have drawn ink inside its box, and
// no text may have more lines than its box shows.
#include <filesystem>
#include <iostream>
#include <set>

#include "GalleryTest.h"
#include "core/game/GameManager.h"
#include "engine/core/data/ComponentRegistry.h"
#include "engine/host/HostDialogs.h"
#include "framework/manager/UIMgr.h"
#include "framework/panel/UIElement.h"
#include "framework/panel/UIPanel.h"
#include "online/boot/UIRoot.h"
#include "screens/house/MainPanel.h"

namespace gallerytest {
namespace {

std::string Joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& name : names) all += "\n  " + name;
    return all;
}

class GalleryShots : public GalleryTest, public ::testing::WithParamInterface<int> {
protected:
    void Shoot(const std::string& name, const engine::GameObject* root, const std::string& noTexts = {}) {
        ASSERT_TRUE(root) << name << " did not open";
        const engine::FrameImage frame = window_->ReadFrame();
        ASSERT_FALSE(frame.empty());
        const std::filesystem::path file =
            screenshots::Folder(std::string("gallery/") + screenshots::LanguageName(GetParam())) / (name + ".png");
        EXPECT_TRUE(window_->SaveScreenshot(file)) << file;
        std::set<std::uint32_t> colours;
        for (const engine::Rgba& p : frame.pixels) colours.insert((p.r << 16) | (p.g << 8) | p.b);
        EXPECT_GT(colours.size(), 200u) << name << ": a blank window (" << file << ")";
        const TextsSeen seen = CheckTexts(*root, frame);
        if (!seen.outside.empty()) std::cout << name << ": texts outside the window:" << Joined(seen.outside) << "\n";
        if (!noTexts.empty()) return;
        EXPECT_GT(seen.checked, 0) << name << " shows no text (" << file << ")";
        EXPECT_TRUE(seen.blank.empty()) << name << ": texts that drew nothing (" << file << "):" << Joined(seen.blank);
        EXPECT_TRUE(seen.cut.empty()) << name << ": texts with more lines than their box shows (" << file
                                      << "):" << Joined(seen.cut);
    }
};

TEST_P(GalleryShots, EveryScreenDrawsItsTexts) {
    std::cout << "drawn on: " << display_ << "\n";
    StartInLanguage(GetParam());
    Boot();
    ASSERT_TRUE(window_) << "no window";
    ASSERT_TRUE(Until([this] { return ButtonsShown(); })) << "no sign-in buttons";
    StepSeconds(0.5);
    Shoot("BootScreen", UIRoot::Instance()->gameObject());

    Tap(Boot_().GuestButton);
    ASSERT_TRUE(WaitStarted()) << "the guest did not get in";
    ASSERT_TRUE(Until([] { return GameManager::Instance() && GameManager::Instance()->GameInitOver; }));
    // The first run's opening plays its captions, then leaves the way out.
    ASSERT_TRUE(Until([] {
        auto* house = UIMgr::GetPanel<MainPanel>();
        return house && house->outSideBtn && house->outSideBtn->gameObject()->activeInHierarchy();
    })) << "the house never settled";
    // The opening's captions come in runs with pauses between them: the
    // pictures are taken once no caption has shown for a few seconds.
    const auto captionsShown = [] {
        UIPanel* captions = UIMgr::GetPanel("VoiceOverPanel");
        return captions && captions->gameObject()->activeInHierarchy();
    };
    int quiet = 0;
    for (int second = 0; second < 180 && quiet < 4; ++second) {
        StepSeconds(1.0);
        quiet = captionsShown() ? 0 : quiet + 1;
    }
    ASSERT_EQ(4, quiet) << "the opening's captions never ended";
    // On the first run the house plays its opening again each time it shows
    // again (after a full screen over it closes), and a pending special event
    // plays its cut scene when the player comes back in; the pictures are of
    // a player past both.
    GameManager::Instance()->IsNewGuide = false;
    GameManager::Instance()->SpecialEvent.clear();

    std::string previous = "the start";
    for (const GalleryScreen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        // While a visitor waits, the house starts the visitor's story each time
        // it shows again; the story would stand over the next screens, so it
        // is put away first.
        if (UIPanel* story = UIMgr::GetPanel("StoryPanel"); story && story->gameObject()->activeInHierarchy()) {
            std::cout << "a story was left playing after " << previous << "\n";
            UIMgr::ClosePanel("StoryPanel");
            App().StepFrames(3);
        }
        previous = screen.name;
        engine::GameObject* root = screen.open(*this);
        StepSeconds(screen.seconds);
        Shoot(screen.name, root, screen.noTexts);
        if (screen.close) {
            screen.close(*this);
        } else {
            UIMgr::ClosePanel(screen.name);
        }
        App().StepFrames(3);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, GalleryShots, screenshots::AllLanguages(), screenshots::LanguageCaseName);

// A new screen cannot be left out of the gallery: every panel type the game
// registers (and every widget with a template of its own) is in the table.
TEST(GalleryTable, HoldsEveryPanelTheGameRegisters) {
    GameWiringSettings wiring;
    wiring.assets = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets";
    wiring.data = WOODCARVER_BINARY_DIR "/data";
    wiring.userData = std::filesystem::temp_directory_path() / "gallery-table";
    wiring.dialogs = std::make_shared<engine::host::ScriptedDialogs>();
    GameWiring::Install(wiring);
    std::set<std::string> table;
    for (const GalleryScreen& screen : Screens()) {
        EXPECT_TRUE(table.insert(screen.name).second) << screen.name << " is twice in the table";
    }
    std::vector<std::string> missing;
    int panels = 0;
    for (const std::string& name : engine::ComponentRegistry::Names()) {
        const engine::ComponentType* type = engine::ComponentRegistry::Find(name);
        if (!type || !type->create) continue;
        const std::unique_ptr<engine::Component> made = type->create();
        const bool panel = dynamic_cast<UIPanel*>(made.get()) != nullptr;
        const bool widget = dynamic_cast<UIElement*>(made.get()) != nullptr &&
                            std::filesystem::exists(wiring.assets / "UI" / (name + ".json"));
        if (!panel && !widget) continue;
        ++panels;
        if (!table.count(name)) missing.push_back(name);
    }
    GameWiring::ResetProcessState();
    EXPECT_GT(panels, 20) << "the registry holds hardly any panel: is the game wired?";
    EXPECT_TRUE(missing.empty()) << "screens the gallery does not show:" << Joined(missing);
}

}  // namespace
}  // namespace gallerytest
