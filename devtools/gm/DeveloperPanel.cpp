/*
 * Registers the panel type and leads both ways in, the front yard's hook and the toggle key, to
 * the same Open. The key is polled by a hook that runs late in each frame.
 */
#include "devtools/gm/DeveloperPanel.h"

#include "core/game/GameManager.h"
#include "devtools/gm/GMPanel.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"
#include "screens/frontyard/FrontYardHooks.h"

void DeveloperPanel::Install() {
    engine::ComponentRegistry::Register<GMPanel>(std::string(GMPanel::NAME));
    FrontYardHooks::openDeveloperPanel = [] { Open(); };
}

GMPanel* DeveloperPanel::Open() {
    if (GameManager::IsDestroy || !KUIManager::Instance()) return nullptr;
    return UIMgr::OpenPanel<GMPanel>(UILevel::Level2, std::make_shared<GMPanelData>(), {}, {}, true);
}

void DeveloperPanel::Toggle() {
    // A panel that exists but is inactive fails this test and falls through to Open, which shows
    // it again.
    if (GMPanel* panel = UIMgr::GetPanel<GMPanel>(); panel && panel->gameObject()->activeInHierarchy()) {
        UIMgr::HidePanel(panel);
        return;
    }
    Open();
}

void DeveloperPanel::EnableKey(engine::Application& app) {
    app.AddLateFrameHook([] {
        if (engine::Input::GetKeyDown(kToggleKey)) Toggle();
    });
}
