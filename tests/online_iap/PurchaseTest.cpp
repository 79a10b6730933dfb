/*
 * Builds the setting the purchase tests share: a running server, the bridge and store objects, a
 * desktop host with scripted dialogs, and a signed-in guest whose save is loaded. The order in
 * SetUp matters, since the keys must be in place before the server and the host read them and the
 * guest can sign in only once the server runs. After that a purchase leaves its traces in events_,
 * in the client's wood and in the server's storage, which the helpers read. TearDown takes the
 * listeners away first and the server side last.
 */
#include "PurchaseTest.h"

#include <fstream>

#include "core/game/systems/ResourcesSystem.h"
#include "core/records/GameSaveUtil.h"
#include "core/tables/models/IAPModel.h"
#include "engine/core/object/GameObject.h"
#include "engine/host/HostMessages.h"
#include "engine/host/PurchaseService.h"
#include "engine/io/Paths.h"
#include "engine/ui/graphics/Text.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageTips.h"
#include "framework/message/MessageTipsItem.h"
#include "online/bridge/BridgeSetup.h"
#include "online/server/ServerLoadingPanel.h"

namespace iaptest {

void PurchaseTest::SetUp() {
    OnlineTest::SetUp();
    settings_.payments.storeKey = kStoreKey;
    settings_.payments.providerKey = kProviderKey;
    StartServer();
    // Opening a file for writing does not create its directory, so this has to come first.
    std::filesystem::create_directories(engine::Paths::PersistentDataPath());
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the desktop host is installed.
    std::ofstream(std::filesystem::path(engine::Paths::PersistentDataPath()) / "desktop-host.json")
        << nlohmann::json{{"storeKey", kStoreKey}, {"providerKey", kProviderKey}}.dump();

    InstallBridgeHooks();
    // Host messages are addressed to an object by name, so the bridge has to sit on one with
    // exactly this name.
    engine::GameObject* bridge = engine::GameObject::Create(engine::host::HostMessages::kBridgeObject);
    bridge_ = bridge->AddComponent<AndroidController>();
    store_ = engine::GameObject::Create("IAPManager")->AddComponent<IAPManager>();
    IAPManager::ResetForTests();
    dialogs_ = std::make_shared<engine::host::ScriptedDialogs>();
    InstallDesktopHost(dialogs_);
    app_->Step();

    uid_ = SignInGuest();
    ASSERT_GT(uid_, 0);
    std::optional<bool> loaded;
    // The answer comes later, so the test pumps until loaded holds a value.
    Server().ReqData(-1, [&loaded](bool ok) { loaded = ok; });
    ASSERT_TRUE(Pump([&loaded] { return loaded.has_value(); }));
    Game();
    // Copies the wood of the loaded save into the client's resources, so that client and server
    // both start at 60.
    ResourcesSystem::Instance()->Wooden = GameSaveUtil::AllData.wood;
    ASSERT_EQ(kStartingWood, Wood());
    // An event without a payload is recorded as "?" and so fails a comparison instead of being
    // missed. A payload that is not an int would throw.
    onBought_ = OnEvent([this](int, const engine::Payload& payload) {
        events_.push_back(payload.empty() ? "?" : std::to_string(std::any_cast<int>(payload[0])));
    });
    KEventSystem::RegisterEvent(GameSystemEvents::BuyWife, onWife_);
    KEventSystem::RegisterEvent(GameSystemEvents::BuyIAPSuccess, onBought_);
}

void PurchaseTest::TearDown() {
    // Both handlers capture this fixture, so they must be unregistered before it goes away.
    KEventSystem::UnRegisterEvent(GameSystemEvents::BuyWife, onWife_);
    KEventSystem::UnRegisterEvent(GameSystemEvents::BuyIAPSuccess, onBought_);
    IAPManager::ResetForTests();
    engine::host::PurchaseService::Install(nullptr);
    engine::host::HostMessages::Install(nullptr);
    UninstallBridgeHooks();
    OnlineTest::TearDown();
}

void PurchaseTest::UseChannel(int channel) { gameSetting_->channelType = channel; }

void PurchaseTest::InitializeStore() {
    store_->InitializePurchasing();
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(IAPManager::IsInitialized());
}

const IAP& PurchaseTest::Product(int innerId) {
    const IAP* row = IAPModel::Instance().GetIAPByInnerId(innerId);
    EXPECT_NE(nullptr, row) << innerId;
    // A missing row fails the test but still returns a valid reference, to an empty product that
    // lives as long as the program.
    static const IAP none;
    return row ? *row : none;
}

int PurchaseTest::Wood() const { return ResourcesSystem::Instance()->Wooden; }

// Reads the server's storage directly, so it shows what was saved and not what the client
// believes. An unknown player gives -1, which matches no expected amount.
int PurchaseTest::ServerWood() {
    const std::optional<server::PlayerRecord> player = storage_->FindPlayer(uid_);
    return player ? player->wood : -1;
}

bool PurchaseTest::OverlayShown() const {
    const ServerLoadingPanel* overlay = UIMgr::GetPanel<ServerLoadingPanel>();
    return overlay && overlay->gameObject()->activeInHierarchy();
}

std::string PurchaseTest::BoxText() const {
    const MessageBox* box = MessageBox::MessageBoxInstance();
    // The current box is looked at only while one is showing; otherwise the text is empty.
    return MessageBox::IsShow() && box->Current() ? box->Current()->mContentTxt : std::string();
}

void PurchaseTest::CloseBox() {
    UIMgr::ClosePanel<MessageBox>();
    // The frames let the close take effect before the next check or purchase.
    app_->StepFrames(2);
}

std::vector<std::string> PurchaseTest::Toasts() const {
    std::vector<std::string> shown;
    MessageTips* tips = MessageTips::MessageTipsInstance();
    if (!tips) return shown;
    // Lines on screen come first and those still waiting after them, so a toast is found however
    // long the queue is.
    for (auto* line : tips->gameObject()->GetComponentsInChildren<MessageTipsItem>(false)) {
        shown.push_back(line->content->text());
    }
    for (const std::string& waiting : tips->Waiting()) shown.push_back(waiting);
    return shown;
}

}  // namespace iaptest
