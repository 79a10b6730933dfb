#include "screens/ScreensSetup.h"

#include <memory>

#include "framework/manager/UIMgr.h"
#include "online/boot/BootScreens.h"
#include "screens/common/CommonComponents.h"
#include "screens/common/MessageClickTips.h"
#include "screens/common/VoiceOverPanel.h"
#include "screens/frontyard/FrontYardComponents.h"
#include "screens/frontyard/FrontYardHooks.h"
#include "screens/frontyard/OutSidePanel.h"
#include "screens/iap/IapComponents.h"
#include "screens/resbar/ResBarComponents.h"
#include "screens/resbar/ResToolPanel.h"
#include "screens/story/StoryComponents.h"

void ScreensSetup::RegisterComponents() {
    RegisterStoryComponents();
    RegisterCommonComponents();
    RegisterFrontYardComponents();
    RegisterResBarComponents();
    RegisterIapComponents();
}

void ScreensSetup::InstallSubSystems() { InstallVoiceOverManager(); }

void ScreensSetup::InstallHooks() {
    // The screens the boot screen opens when the game starts.
    BootScreens::Install(std::string(BootScreens::kResTool), [](UILevel level, bool fade) {
        UIMgr::OpenPanel<ResToolPanel>(level, nullptr, {}, {}, fade);
    });
    BootScreens::Install(std::string(BootScreens::kOutSide), [](UILevel level, bool fade) {
        UIMgr::OpenPanel<OutSidePanel>(level, nullptr, {}, {}, fade);
    });
    FrontYardHooks::showClickTips = [](const std::string& content, bool btnEnabled) {
        auto data = std::make_shared<MessageClickTipsData>();
        data->content = content;
        data->btnEnabled = btnEnabled;
        UIMgr::OpenPanel<MessageClickTips>(UILevel::Level2, data);
    };
    FrontYardHooks::showCaptions = [](std::vector<std::string> lines, std::function<void()> onEnd) {
        auto data = std::make_shared<VoiceOverPanelData>();
        data->contents = std::move(lines);
        data->callback = std::move(onEnd);
        VoiceOverPanel::Open(std::move(data));
    };
}
