#include "HouseTest.h"

#include "core/tables/models/StoryModel.h"
#include "engine/core/data/ComponentRegistry.h"
#include "engine/core/data/Resources.h"
#include "framework/events/GameSystemEvents.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/host/HostMessages.h"
#include "framework/events/KEventSystem.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "online/bridge/AdManager.h"
#include "online/bridge/AndroidController.h"
#include "online/bridge/BridgeGame.h"
#include "screens/story/StoryGameHooks.h"
#include "screens/house/HouseHooks.h"

namespace housetest {
namespace {

// Stands in for a screen built elsewhere.
class HouseStubPanel : public UIPanel {};

constexpr const char* kStubbed[] = {"WorkPanel", "MakeWoodenPanel", "StudyPanel", "MailPanel", "BuyFetarrowPanel"};

std::string StubTemplate(const std::string& name) {
    return R"({"name": ")" + name + R"(", "layer": "UI", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "CanvasGroup"}, {"type": "HouseStubPanel"}]})";
}

}  // namespace

void HouseTest::SetUp() {
    YardTest::SetUp();
    host = std::make_shared<engine::host::ScriptedHost>();
    engine::host::HostMessages::Install(host);
    engine::GameObject* bridge = engine::GameObject::Create(engine::host::HostMessages::kBridgeObject);
    bridge->AddComponent<AndroidController>();
    bridge->AddComponent<AdManager>();
    // Kept across scene loads, since the tests change places while the bridge must go on
    // answering.
    engine::DontDestroyOnLoad(bridge);
    engine::GameObject* atlases = engine::GameObject::Create("Atlases");
    atlases->AddComponent<AtlasManager>();
    engine::DontDestroyOnLoad(atlases);

    // The counter is read when asked for, not here, so a test may set adtotaltimes after SetUp;
    // without a game manager it reads as 0.
    BridgeGame::Install({{}, {}, {}, [] {
        const GameManager* game = GameManager::Instance();
        return game ? game->adtotaltimes : 0;
    }});
    InstallStoryGameHooks();
    // The string must match the component type in StubTemplate, or the templates would name an
    // unknown component.
    engine::ComponentRegistry::Register<HouseStubPanel>("HouseStubPanel");
    for (const char* name : kStubbed) {
        ASSERT_TRUE(app_->resources().AddTemplate(std::string("UI/") + name, StubTemplate(name))) << name;
    }
    // Only the first mail's id and the number of unread ones are kept. The hook captures this
    // fixture, so it must be reset before the fixture goes away.
    HouseHooks::openSystemMailDetail = [this](const SystemMailDetail& first,
                                              const std::vector<SystemMailDetail>& unread) {
        mailDetails.push_back({first.id, unread.size()});
    };
    Step();
}

void HouseTest::TearDown() {
    YardTest::TearDown();
    HouseHooks::Reset();
    BridgeGame::Reset();
    // Uninstalled before the fixture drops its own pointer to the host.
    engine::host::HostMessages::Install(nullptr);
    host.reset();
}

int HouseTest::SignInAndLoad() {
    // The answers hand the server's counters and mate to the game manager.
    Game();
    const int uid = SignInGuest();
    EXPECT_GT(uid, 0);
    // Empty until the callback runs, so the pump waits for an answer of either kind; a refused
    // load ends the wait too.
    std::optional<bool> loaded;
    Server().ReqData(-1, [&loaded](bool ok) { loaded = ok; });
    EXPECT_TRUE(Pump([&loaded] { return loaded.has_value(); }));
    return uid;
}

MainPanel& HouseTest::Open() {
    auto data = std::make_shared<MainPanelData>();
    data->OpenData = 1;
    MainPanel* panel = UIMgr::OpenPanel<MainPanel>(UILevel::Level1, data);
    EXPECT_TRUE(panel);
    Step(2);
    return *panel;
}

// A panel that is missing and one that is hidden, itself or through a parent, both give null.
UIPanel* HouseTest::Shown(const std::string& name) {
    UIPanel* panel = UIMgr::GetPanel(name);
    return panel && panel->gameObject()->activeInHierarchy() ? panel : nullptr;
}

bool HouseTest::ShownOn(const std::string& name, UILevel level) {
    const UIPanel* panel = Shown(name);
    return panel && panel->UILayerType() == static_cast<int>(level);
}

bool HouseTest::Active(engine::Component* part) { return part && part->gameObject()->activeInHierarchy(); }
bool HouseTest::Active(engine::GameObject* object) { return object && object->activeInHierarchy(); }

std::string HouseTest::BoxText() {
    const MessageBox* box = MessageBox::MessageBoxInstance();
    const MessageBox::MsgBoxInfo* info = box && MessageBox::IsShow() ? box->Current() : nullptr;
    return info ? info->mContentTxt : std::string();
}

void HouseTest::PressBox(bool ok) {
    MessageBox* box = MessageBox::MessageBoxInstance();
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(box && MessageBox::IsShow());
    if (ok) {
        box->OnOKBtnClick();
    } else {
        box->OnCancelBtnClick();
    }
}

void HouseTest::SendEvent(int id, const engine::Payload& payload) {
    KEventSystem::SendEvent(static_cast<GameSystemEvents>(id), payload);
}

Story HouseTest::SeasonOneStory(bool special) {
    // Takes the first match in table order. With special false, a story of any rarity but 2 will
    // do; when nothing matches, the test fails and gets a default story.
    for (const Story& story : StoryModel::Instance().GetAllStory()) {
        if (StoryModel::GetSeasonByStoryId(story.id) == 1 && (story.rare == 2) == special) return story;
    }
    ADD_FAILURE() << "no such story in the table";
    return {};
}

GameSystemInfo HouseTest::State(OldManStateType oldMan, TarrowStateType tarrow, bool visitor,
                                std::vector<int> tutorials) {
    GameSystemInfo info;
    info.OMState = static_cast<int>(oldMan);
    info.OState = static_cast<int>(tarrow);
    info.VState = static_cast<int>(visitor ? VisitorStateType::Exist : VisitorStateType::NotExist);
    info.tutoialList = std::move(tutorials);
    // The story id goes with the visitor: without one it is -1, with one it is the first ordinary
    // story of season one.
    info.RandomStoryId = visitor ? SeasonOneStory().id : -1;
    return info;
}

void HouseTest::AdsReady(bool watched) {
    host->Answer("isAdReady", true);
    // The outcome is sent from inside the showAd call itself, so there is no separate step for a
    // test to trigger.
    host->OnCall("showAd", [watched](const engine::host::HostArgs&) {
        engine::host::ScriptedHost::Send(watched ? "ShowAdCallbackSuccess" : "ShowAdCallbackFailed");
    });
}

}  // namespace housetest
