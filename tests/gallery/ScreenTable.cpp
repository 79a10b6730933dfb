// Every screen the game has, opened as the game opens it, with the data it
// needs to show its texts. The house is the ground the pop-ups and the
// tutorial host open over; the places (front yard, backyard and its shop)
// come last since they take the house off.
#include <chrono>

#include "GalleryTest.h"
#include "core/tables/models/IAPModel.h"
#include "core/tables/models/StoryModel.h"
#include "devtools/gm/DeveloperPanel.h"
#include "devtools/gm/GMPanel.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageTips.h"
#include "online/binding/BindingAccount.h"
#include "online/iap/SelectPayTypePanel.h"
#include "online/realname/AuthenticationPanel.h"
#include "online/webview/WebViewPanel.h"
#include "online/webview/WebViewPanelData.h"
#include "screens/album/CollectItemPanel.h"
#include "screens/bag/ItemListPanel.h"
#include "screens/common/MessageClickTips.h"
#include "screens/common/NewRewardPanel.h"
#include "screens/common/TipsPanel.h"
#include "screens/common/VoiceOverPanel.h"
#include "screens/common/WatchAdPanel.h"
#include "screens/iap/BuyMonthlyPanel.h"
#include "screens/mail/MailDetailPanel.h"
#include "screens/settings/CDKeyRewardPanel.h"
#include "screens/settings/LanguagePanel.h"
#include "screens/settings/SettingMakerList.h"
#include "screens/settings/SettingPanel.h"
#include "screens/shop/ShopPanelData.h"
#include "screens/story/ChatLogPanel.h"
#include "screens/story/StoryPanel.h"
#include "screens/tutorial/GuidePanel.h"

namespace gallerytest {
namespace {

// Turns a panel that did not open into a null object, which is how a row reports that its screen
// is missing.
engine::GameObject* Opened(UIPanel* panel) { return panel ? panel->gameObject() : nullptr; }

// Builds an opener that holds its own copies of the name, level and data function. The data
// function runs when the screen is opened, not when the table is built, so texts fetched through
// the test belong to the game running at that moment.
std::function<engine::GameObject*(GalleryTest&)> ByName(const std::string& name, UILevel level,
                                                         std::function<UIDataPtr(GalleryTest&)> data = nullptr) {
    return [name, level, data](GalleryTest& test) {
        // Without a data function the panel is opened with null data.
        return Opened(UIMgr::OpenPanel(name, level, data ? data(test) : nullptr));
    };
}

// Already on screen (the boot opened it).
std::function<engine::GameObject*(GalleryTest&)> Shown(const std::string& name) {
    // Opens nothing: it steps frames until the panel exists and is active in the hierarchy. The
    // result of the wait is dropped, so after the bound the lookup below decides, and a panel that
    // does not exist comes back as null.
    return [name](GalleryTest& test) {
        test.Until([name] {
            UIPanel* panel = UIMgr::GetPanel(name);
            return panel && panel->gameObject()->activeInHierarchy();
        });
        return Opened(UIMgr::GetPanel(name));
    };
}

// A close that does nothing. It differs from a null close, which has the panel closed by name:
// rows use it when a later row still needs the panel on screen.
void Keep(GalleryTest&) {}

// Looks the panel up afresh at each call, so no row holds a pointer from an earlier one. The rows
// that use it check for null, since the settings may not be open.
SettingPanel* Settings() { return UIMgr::GetPanel<SettingPanel>(); }

// Presses the button as a player would, then steps two frames so that what the press started can
// take effect before the caller looks at it. A null button is skipped, but the frames still run.
void PressIn(GalleryTest& test, engine::Button* button) {
    if (button) button->Press();
    test.App().StepFrames(2);
}

// Three different item ids with the counts 1, 2 and 3, shared by the rows that show a list of
// items.
std::vector<Attachment> SomeItems() { return {{10001, 1}, {40001, 2}, {30001, 3}}; }

// Whole seconds since the Unix epoch by the system clock, the unit in which the mail row adds its
// days.
long long Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The order of the rows is part of their meaning, since some leave a panel open for those after
// them: SettingPanel serves the four rows that follow it, and WorkPanel stays until ShopPanel
// closes both. Moving a row can take away the panel that it or another row relies on. Code here
// runs once, when the table is built, so whatever needs the running game belongs inside the
// lambdas.
std::vector<GalleryScreen> MakeScreens() {
    std::vector<GalleryScreen> s;
    // Kept open because the pop-ups below are shown over it; the OutSidePanel row is the one that
    // hides it.
    s.push_back({"MainPanel", Shown("MainPanel"), Keep, 2.0});
    s.push_back({"ResToolPanel", Shown("ResToolPanel"), Keep});
    s.push_back({"LoginPanel", Shown("LoginPanel"), Keep, 0.2, "an empty shell: the boot screen signs in"});
    s.push_back({"BagPanel", ByName("BagPanel", UILevel::Level2), nullptr, 1.0});
    // Close and seconds are left out, so the panel is closed by name and settles for the default
    // 1.0 second.
    s.push_back({"ItemListPanel", ByName("ItemListPanel", UILevel::Level3, [](GalleryTest&) {
                     auto data = std::make_shared<ItemListPanelData>();
                     data->itemList = SomeItems();
                     return data;
                 })});
    s.push_back({"MakeWoodenPanel", ByName("MakeWoodenPanel", UILevel::Level1), nullptr, 1.5});
    s.push_back({"StudyPanel", ByName("StudyPanel", UILevel::Level2), nullptr, 1.5});
    s.push_back({"CollectItemPanel", ByName("CollectItemPanel", UILevel::Level3, [](GalleryTest&) {
                     auto data = std::make_shared<CollectItemPanelData>();
                     // The record is copied out of the table. If the lookup finds no story 103,
                     // the data keeps its default record and the panel is still opened, so the row
                     // does not crash on a null pointer.
                     if (const Story* story = StoryModel::Instance().GetStoryById(103)) data->_Story = *story;
                     return data;
                 })});
    s.push_back({"MailPanel", ByName("MailPanel", UILevel::Level1), nullptr, 1.5});
    s.push_back({"MailDetailPanel", ByName("MailDetailPanel", UILevel::Level1, [](GalleryTest& test) {
                     auto data = std::make_shared<MailDetailPanelData>();
                     SystemMailDetail mail;
                     mail.id = 1;
                     mail.title = test.Text(566);
                     mail.content = test.Text(562);
                     // Seven days of 86400 seconds put the end 604800 seconds after the moment of
                     // opening. Since this is worked out at opening, the mail does not age while
                     // earlier screens are shown.
                     mail.validTime = Now() + 7 * 86400;
                     mail.wood = 20;
                     mail.itemList = SomeItems();
                     data->systemMail = mail;
                     return data;
                 })});
    s.push_back({"NewRewardPanel", ByName("NewRewardPanel", UILevel::Level2, [](GalleryTest&) {
                     auto data = std::make_shared<NewRewardPanelData>();
                     if (const Story* story = StoryModel::Instance().GetStoryById(103)) data->story = *story;
                     return data;
                 })});
    s.push_back({"WatchAdPanel", ByName("WatchAdPanel", UILevel::Level2, [](GalleryTest& test) {
                     auto data = std::make_shared<WatchAdPanelData>();
                     data->title = test.Text(566);
                     data->content = test.Text(562);
                     data->iconname = "icon_wood";
                     data->count = 60;
                     return data;
                 })});
    s.push_back({"TipsPanel", ByName("TipsPanel", UILevel::Level3, [](GalleryTest& test) {
                     auto data = std::make_shared<TipsPanelData>();
                     data->tips = test.Text(1207);
                     return data;
                 })});
    s.push_back({"MessageClickTips", ByName("MessageClickTips", UILevel::Level2, [](GalleryTest& test) {
                     auto data = std::make_shared<MessageClickTipsData>();
                     data->content = test.Text(52);
                     return data;
                 })});
    // Opened through the panel's own Open instead of by name. Its close is null all the same, so
    // the row's name must be the one the panel is closed by.
    s.push_back({"VoiceOverPanel",
                 [](GalleryTest& test) {
                     auto data = std::make_shared<VoiceOverPanelData>();
                     data->contents = {test.Text(103), test.Text(104)};
                     return Opened(VoiceOverPanel::Open(data));
                 },
                 nullptr, 4.1});
    s.push_back({"MessageBox",
                 [](GalleryTest& test) {
                     MessageBox::ShowWithCancel(test.Text(852));
                     // ShowWithCancel hands nothing back here, so the box is fetched from its
                     // instance after two frames; a null instance counts as not opened.
                     test.App().StepFrames(2);
                     MessageBox* box = MessageBox::MessageBoxInstance();
                     return box ? box->gameObject() : nullptr;
                 },
                 [](GalleryTest& test) {
                     // The box is put away through its cancel handler, not by name. The half
                     // second after it is 0.5 * 30 + 0.5 = 15.5, cut to 15 frames, which lets the
                     // box go before the next screen opens.
                     if (MessageBox* box = MessageBox::MessageBoxInstance()) box->OnCancelBtnClick();
                     test.StepSeconds(0.5);
                 }});
    s.push_back({"MessageTips",
                 [](GalleryTest& test) {
                     MessageTips::Show(test.Text(611));
                     test.App().StepFrames(2);
                     MessageTips* tips = MessageTips::MessageTipsInstance();
                     return tips ? tips->gameObject() : nullptr;
                 },
                 [](GalleryTest& test) { test.Until([] { return !MessageTips::IsShow(); }); }, 0.5});
    s.push_back({"ServerLoadingPanel", ByName("ServerLoadingPanel", UILevel::AlwayTop), nullptr, 0.5});
    s.push_back({"IAPPanel", ByName("IAPPanel", UILevel::Level2), nullptr, 1.0});
    s.push_back({"BuyMonthlyPanel", ByName("BuyMonthlyPanel", UILevel::Level2, [](GalleryTest&) {
                     auto data = std::make_shared<BuyMonthlyPanelData>();
                     // As with the stories, a missing row leaves the default item in place and the
                     // panel is opened with it.
                     if (const IAP* row = IAPModel::Instance().GetIAPByInnerId(1005)) data->iapItem = *row;
                     return data;
                 })});
    s.push_back({"BuyFetarrowPanel", ByName("BuyFetarrowPanel", UILevel::Level3)});
    s.push_back({"SelectPayTypePanel", ByName("SelectPayTypePanel", UILevel::Level2, [](GalleryTest&) {
                     auto data = std::make_shared<SelectPayTypePanelData>();
                     if (const IAP* row = IAPModel::Instance().GetIAPByInnerId(1002)) data->IapItem = *row;
                     return data;
                 })});
    // Stays open for the LanguagePanel, SettingMakerList, BindingAccount and CDKeyCodePanel rows,
    // which are reached from inside it. The last of them closes it.
    s.push_back({"SettingPanel", ByName("SettingPanel", UILevel::Level2), Keep});
    s.push_back({"LanguagePanel",
                 [](GalleryTest& test) -> engine::GameObject* {
                     SettingPanel* panel = Settings();
                     // Both the settings and their language list must exist before the button is
                     // pressed; otherwise the row reports that its screen did not open.
                     if (!panel || !panel->choosePanel) return nullptr;
                     PressIn(test, panel->languageBtn.Get());
                     return panel->choosePanel->gameObject();
                 },
                 [](GalleryTest& test) {
                     // Closes the list with its own button and leaves the settings panel up for
                     // the next row.
                     if (SettingPanel* panel = Settings(); panel && panel->choosePanel)
                         PressIn(test, panel->choosePanel->chooseClose.Get());
                 }});
    s.push_back({"SettingMakerList",
                 [](GalleryTest& test) -> engine::GameObject* {
                     SettingPanel* panel = Settings();
                     if (!panel || !panel->makerList) return nullptr;
                     PressIn(test, panel->makerBtn.Get());
                     // The selection follows the two frames PressIn steps, so the list has had
                     // time to come up before an entry is chosen.
                     panel->makerList->Select(2);
                     return panel->makerList->gameObject();
                 },
                 [](GalleryTest& test) {
                     if (SettingPanel* panel = Settings(); panel && panel->makerList)
                         PressIn(test, panel->makerList->backBtn.Get());
                 }});
    s.push_back({"BindingAccount",
                 [](GalleryTest&) -> engine::GameObject* {
                     SettingPanel* panel = Settings();
                     // The settings panel's transform is handed over as the place to open under.
                     // The close below depends on that, since it searches the settings panel's
                     // children for the component.
                     BindingAccount* binding = panel ? BindingAccount::Open(panel->transform()) : nullptr;
                     return binding ? binding->gameObject() : nullptr;
                 },
                 [](GalleryTest& test) {
                     if (SettingPanel* panel = Settings()) {
                         if (auto* binding = panel->GetComponentInChildren<BindingAccount>()) binding->OnCloseClick();
                     }
                     // Runs even when there was nothing to close, and gives the click two frames
                     // to take effect.
                     test.App().StepFrames(2);
                 }});
    s.push_back({"CDKeyCodePanel",
                 [](GalleryTest& test) -> engine::GameObject* {
                     SettingPanel* panel = Settings();
                     if (panel) PressIn(test, panel->cDKEYBtn.Get());
                     // The button opens this panel itself, so the row finds it by name afterwards.
                     // If the press had no effect, the lookup gives null and the row counts as not
                     // opened.
                     return Opened(UIMgr::GetPanel("CDKeyCodePanel"));
                 },
                 [](GalleryTest& test) {
                     UIMgr::ClosePanel("CDKeyCodePanel");
                     // The last row that needs the settings panel also closes it, so the following
                     // screens open over the house again.
                     UIMgr::ClosePanel("SettingPanel");
                     test.App().StepFrames(2);
                 }});
    s.push_back({"CDKeyRewardPanel", ByName("CDKeyRewardPanel", UILevel::Level2, [](GalleryTest& test) {
                     auto data = std::make_shared<CDKeyRewardPanelData>();
                     data->title = test.Text(566);
                     data->items = SomeItems();
                     return data;
                 })});
    s.push_back({"WebViewPanel", ByName("WebViewPanel", UILevel::Level2, [](GalleryTest&) {
                     // A page that cannot load: the panel shows its notice and its reload button.
                     auto data = std::make_shared<WebViewPanelData>();
                     data->Url = "file:///not-a-web-page";
                     return data;
                 })});
    s.push_back({"AuthenticationPanel", ByName("AuthenticationPanel", UILevel::Level3, [](GalleryTest&) {
                     return std::make_shared<AuthenticationPanelData>();
                 })});
    // The opener goes through DeveloperPanel, but with a null close the panel is put away under
    // the row's name, GMPanel.
    s.push_back({"GMPanel", [](GalleryTest&) { return Opened(DeveloperPanel::Open()); }, nullptr, 0.5});
    s.push_back({"ChatLogPanel", ByName("ChatLogPanel", UILevel::Level3, [](GalleryTest& test) {
                     auto data = std::make_shared<ChatLogPanelData>();
                     // Two messages of different kinds: one by a creature, with a text in its
                     // first field, and one by the narrator, with that field empty.
                     data->msgList = {{test.Text(351), ChatLogPanel::ChatMsg::kCreature, test.Text(103)},
                                      {"", ChatLogPanel::ChatMsg::kNarrator, test.Text(104)}};
                     return data;
                 })});
    // Goes through the story panel's own entry point, which takes the story's id and the replay
    // mode directly, so no data object is built here.
    s.push_back({"StoryPanel",
                 [](GalleryTest&) { return Opened(StoryPanel::OpenStory(103, StoryPlayMode::Replay)); },
                 nullptr, 3.0});
    // The tutorial host over the house, on the first step a new player meets.
    s.push_back({"GuidePanel",
                 [](GalleryTest&) {
                     return Opened(UIMgr::OpenPanel("GuidePanel", UILevel::Guide, std::make_shared<GuidePanelData>()));
                 },
                 nullptr, 3.0, "the first step shows only its spotlight on the way out"});
    s.push_back({"OutSidePanel",
                 [](GalleryTest& test) {
                     // The house is hidden, not closed, and one frame passes before the yard
                     // opens, so the change has been processed by then.
                     UIMgr::HidePanel("MainPanel");
                     test.App().StepFrames(1);
                     return Opened(UIMgr::OpenPanel("OutSidePanel", UILevel::Level1));
                 },
                 nullptr, 2.0});
    // Left open so that the shop in the next row opens over it; that row's close takes both away.
    s.push_back({"WorkPanel", ByName("WorkPanel", UILevel::Level1), Keep, 2.0});
    s.push_back({"ShopPanel",
                 ByName(std::string(ShopPanelData::kPanelName), UILevel::Level2,
                        [](GalleryTest&) {
                            auto data = std::make_shared<ShopPanelData>();
                            data->goodsList = {Goods{1, 1, 0}, Goods{2, 1, 0}, Goods{9, 1, 0}};
                            return data;
                        }),
                 [](GalleryTest& test) {
                     // The shop goes first, then the place beneath it, and the frames after that
                     // let both closes finish.
                     UIMgr::ClosePanel(std::string(ShopPanelData::kPanelName));
                     UIMgr::ClosePanel("WorkPanel");
                     test.App().StepFrames(2);
                 },
                 1.5});
    return s;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. It holds no state of a particular test: openers and closers get the test as an argument,
// so one table can serve several boots of the game.
const std::vector<GalleryScreen>& Screens() {
    static const std::vector<GalleryScreen> screens = MakeScreens();
    return screens;
}

}  // namespace gallerytest
