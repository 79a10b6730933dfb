/*
 * Gives the panel suites a fixture that registers the test panels and watches their announcements,
 * plus shorthands for the manager, its layers and the stack. The journal and the hook outlive a
 * single test, so they are emptied at both ends of each one.
 */
#pragma once
// The manager suites: the fixture folder's canvas root and test panels.
#include "FrameworkTest.h"
#include "TestPanels.h"
#include "engine/core/data/Resources.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/tween/TweenRunner.h"
#include "framework/manager/UIMgr.h"
#include "framework/res/ResMgr.h"

namespace frameworktest {

class PanelTest : public FrameworkTest {
protected:
    explicit PanelTest(std::filesystem::path resourceRoot = FixtureRoot()) : FrameworkTest(std::move(resourceRoot)) {}

    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterTestPanels();
        PanelJournal().clear();
        PanelHook() = nullptr;
        WatchPanels();
    }
    void TearDown() override {
        // Dropped first, as the hook may capture locals of the finished test and no panel may call
        // it from here on.
        PanelHook() = nullptr;
        FrameworkTest::TearDown();
        PanelJournal().clear();
    }

    KUIManager* manager() { return KUIManager::Instance(); }
    KLayerLogic* layers() { return manager()->LayerLogic(); }
    KUIPanelStack* stack() { return KUIPanelStack::Instance(); }
    static std::vector<std::string> TakeJournal() {
        std::vector<std::string> taken;
        taken.swap(PanelJournal());
        return taken;
    }
    static std::string ParentName(const UIPanel* panel) {
        const engine::Transform* parent = panel->transform()->parent();
        return parent ? parent->name() : "";
    }
    static float Alpha(UIPanel* panel) { return panel->canvasGroup()->alpha(); }
};

}  // namespace frameworktest
