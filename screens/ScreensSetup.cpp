/*
 * Joins the screens to the rest of the program in three separate steps: registering the components
 * of each screen group, installing the voice-over manager, and filling the hooks through which
 * other code opens screens. The boot, front yard and house code call these hooks without naming
 * the panel they open. A hook that passes data builds a new object on each call, so no opening
 * sees what an earlier one left behind.
 */
#include "screens/ScreensSetup.h"

#include <memory>

#include "framework/manager/UIMgr.h"
#include "online/boot/BootScreens.h"
#include "screens/album/AlbumComponents.h"
#include "screens/backyard/BackyardComponents.h"
#include "screens/bag/BagComponents.h"
#include "screens/carving/CarvingComponents.h"
#include "screens/common/CommonComponents.h"
#include "screens/common/MessageClickTips.h"
#include "screens/common/VoiceOverPanel.h"
#include "screens/frontyard/FrontYardComponents.h"
#include "screens/frontyard/FrontYardHooks.h"
#include "screens/frontyard/OutSidePanel.h"
#include "screens/house/HouseComponents.h"
#include "screens/house/HouseHooks.h"
#include "screens/house/MainPanel.h"
#include "screens/iap/IapComponents.h"
#include "screens/mail/MailComponents.h"
#include "screens/mail/MailDetailPanel.h"
#include "screens/resbar/ResBarComponents.h"
#include "screens/resbar/ResToolPanel.h"
#include "screens/settings/SettingsComponents.h"
#include "screens/shop/ShopComponents.h"
#include "screens/story/StoryComponents.h"
#include "screens/tutorial/GuidePanel.h"
#include "screens/tutorial/TutorialComponents.h"
#include "core/scenes/SceneHooks.h"

// A new screen group has to be added to this list, or its components stay unknown to the registry.
void ScreensSetup::RegisterComponents() {
    RegisterStoryComponents();
    RegisterCommonComponents();
    RegisterFrontYardComponents();
    RegisterResBarComponents();
    RegisterHouseComponents();
    RegisterAlbumComponents();
    RegisterMailComponents();
    RegisterCarvingComponents();
    RegisterBagComponents();
    RegisterBackyardComponents();
    RegisterShopComponents();
    RegisterIapComponents();
    RegisterTutorialComponents();
    RegisterSettingsComponents();
}

void ScreensSetup::InstallSubSystems() { InstallVoiceOverManager(); }

void ScreensSetup::InstallHooks() {
    // The screens the boot screen opens when the game starts.
    BootScreens::Install(std::string(BootScreens::kResTool), [](UILevel level, bool fade) {
        UIMgr::OpenPanel<ResToolPanel>(level, nullptr, {}, {}, fade);
    });
    // The boot screen chooses the level and the fade and finds the opener by its name. This panel
    // takes no data, hence nullptr.
    BootScreens::Install(std::string(BootScreens::kOutSide), [](UILevel level, bool fade) {
        UIMgr::OpenPanel<OutSidePanel>(level, nullptr, {}, {}, fade);
    });
    // MainPanel gets a data object with its default values here, while openHouse below sets
    // OpenData, so the panel can tell the two openings apart.
    BootScreens::Install(std::string(BootScreens::kMain), [](UILevel level, bool fade) {
        UIMgr::OpenPanel<MainPanel>(level, std::make_shared<MainPanelData>(), {}, {}, fade);
    });
    BootScreens::Install(std::string(BootScreens::kGuide), [](UILevel level, bool fade) {
        UIMgr::OpenPanel<GuidePanel>(level, std::make_shared<GuidePanelData>(), {}, {}, fade);
    });
    // The flag is read at each call, so the hook follows the tutorial as it starts and ends.
    SceneHooks::isGuiding = [] { return GuidePanel::IsGuiding; };
    FrontYardHooks::openHouse = [] {
        auto data = std::make_shared<MainPanelData>();
        data->OpenData = 1;
        UIMgr::OpenPanel<MainPanel>(UILevel::Level1, data);
    };
    // The panel gets both the mail to show and the list of unread ones. Both are copied, so the
    // caller's own may change or go while the panel is open.
    HouseHooks::openSystemMailDetail = [](const SystemMailDetail& first, const std::vector<SystemMailDetail>& unread) {
        auto data = std::make_shared<MailDetailPanelData>();
        data->systemMail = first;
        data->systemMailList = unread;
        UIMgr::OpenPanel<MailDetailPanel>(UILevel::Level1, data);
    };
    // Opens on Level2, while the house and the mail detail open on Level1.
    FrontYardHooks::showClickTips = [](const std::string& content, bool btnEnabled) {
        auto data = std::make_shared<MessageClickTipsData>();
        data->content = content;
        data->btnEnabled = btnEnabled;
        UIMgr::OpenPanel<MessageClickTips>(UILevel::Level2, data);
    };
    // The lines and the end callback are moved into the data, which then belongs to the panel. The
    // opening goes through VoiceOverPanel::Open and not UIMgr directly, so the level is not chosen
    // here.
    FrontYardHooks::showCaptions = [](std::vector<std::string> lines, std::function<void()> onEnd) {
        auto data = std::make_shared<VoiceOverPanelData>();
        data->contents = std::move(lines);
        data->callback = std::move(onEnd);
        VoiceOverPanel::Open(std::move(data));
    };
}
