/*
 * Builds a running game around each album or mail test and gives the tests short ways to set its
 * state. SetUp installs the scripted host and the objects the screens rely on, then starts the
 * server, signs in a guest and loads the guest's data; TearDown takes this apart with the game
 * first and the host last. Some helpers write straight to the game manager, while others go
 * through the server and pump frames until the answer arrives. Those callbacks write to local
 * variables, so the helper waits for them before it returns.
 */
#include "ScreensOverServer.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "core/audio/AudioManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/host/HostMessages.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/message/MessageTips.h"
#include "online/bridge/AdManager.h"
#include "online/bridge/AndroidController.h"
#include "online/bridge/BridgeGame.h"

namespace screenstest {

void ScreensOverServer::SetUp() {
    YardTest::SetUp();
    host_ = std::make_shared<engine::host::ScriptedHost>();
    engine::host::HostMessages::Install(host_);
    engine::GameObject* bridge = engine::GameObject::Create(engine::host::HostMessages::kBridgeObject);
    bridge->AddComponent<AndroidController>();
    bridge->AddComponent<AdManager>();
    // The bridge, sound and atlas objects are kept across scene loads, so a test that changes
    // scene still has them.
    engine::DontDestroyOnLoad(bridge);
    BridgeGame game;
    // The manager is looked up at each call, not captured, so the answer is 0 while there is none.
    game.adTotalTimes = [] { return GameManager::Instance() ? GameManager::Instance()->adtotaltimes : 0; };
    BridgeGame::Install(std::move(game));
    // Effects play on the sound manager's shot source, as in the main scene.
    engine::GameObject* sound = engine::GameObject::Create("AudioManager");
    AudioManager* manager = sound->AddComponent<AudioManager>();
    engine::GameObject* shot = engine::GameObject::Create("Shot");
    shot->transform()->SetParent(sound->transform());
    manager->shotAudio = shot->AddComponent<engine::AudioSource>();
    engine::DontDestroyOnLoad(sound);
    engine::GameObject* atlases = engine::GameObject::Create("Atlases");
    atlases->AddComponent<AtlasManager>();
    engine::DontDestroyOnLoad(atlases);

    StartServer();
    uid_ = SignInGuest();
    ASSERT_GT(uid_, 0);
    Game();
    // An optional tells no answer yet from a failed one: the pump waits for a value, and the next
    // check asks whether it is true.
    std::optional<bool> loaded;
    Server().ReqData(-1, [&loaded](bool ok) { loaded = ok; });
    ASSERT_TRUE(Pump([&loaded] { return loaded.has_value(); }));
    ASSERT_TRUE(*loaded);
    Step();
}

void ScreensOverServer::TearDown() {
    // The game goes down first, while the bridge and the host it may call are still in place.
    YardTest::TearDown();
    BridgeGame::Reset();
    engine::host::HostMessages::Install(nullptr);
    host_.reset();
}

void ScreensOverServer::SetServerSeason2(bool open) {
    for (auto& [key, value] : settings_.switches) {
        if (key == "openseason2") value = open ? "1" : "0";
    }
    // The changed switch reaches the game through a restarted server and a fresh settings request,
    // not by setting the flag alone.
    RestartServer();
    bool answered = false;
    Server().ReqSetting([&answered](const getSettingRsp& switches) {
        answered = true;
        // Only the text "1" opens the season; any other value counts as closed.
        GameManager::Instance()->openSeason2 = switches.openseason2 == "1" ? 1 : 0;
    });
    ASSERT_TRUE(Pump([&answered] { return answered; }));
}

void ScreensOverServer::SetCollection(const std::vector<Collect>& entries) {
    CollectDetail detail;
    detail.collectList = entries;
    // Replaces the whole collection, so entries from an earlier call are gone; AddLetter, by
    // contrast, appends.
    Game()._CollectDetail = detail;
}

void ScreensOverServer::AddLetter(int letterId, std::int64_t secondsAgo, int status) {
    if (!Game()._VisitorMail) Game()._VisitorMail = VisitorMail{};
    // The due time is now minus secondsAgo: 30 lies half a minute back, and -600 is ten minutes
    // ahead.
    Game()._VisitorMail->mails.push_back({letterId, Game().GetCurrentTime() - secondsAgo, status});
}

std::int64_t ScreensOverServer::CreateMail(const std::string& title, int wood, std::vector<server::ItemRecord> items) {
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    server::NewSystemMail mail;
    // The three texts differ, so a check can tell which language's version is on screen.
    mail.title = {title, title + " 简", title + " 繁"};
    mail.content = {title + " body", title + " 正文", title + " 內文"};
    mail.wood = wood;
    mail.items = std::move(items);
    mail.createdAt = now;
    mail.validUntil = now + 86400 * 3;
    // The mail is stored for this guest alone and stays valid for 3 x 86400 seconds, three days.
    // The game learns of it only when the mails are fetched.
    return storage_->CreateSystemMail(mail, {uid_}).id;
}

void ScreensOverServer::FetchMails() {
    bool done = false;
    Server().ReqMail([&done] { done = true; });
    ASSERT_TRUE(Pump([&done] { return done; }));
    Settle();
}

void ScreensOverServer::SetAdReady(bool ready) {
    // Both sides are set together: the host's answer about a ready advertisement and the game's
    // count, 5 or 0.
    host_->Answer("isAdReady", ready);
    Game().adtotaltimes = ready ? 5 : 0;
}

void ScreensOverServer::FinishAd(bool watched) {
    engine::host::ScriptedHost::Send(watched ? "ShowAdCallbackSuccess" : "ShowAdCallbackFailed");
    Step(2);
}

int ScreensOverServer::Wood() const {
    const ResourcesSystem* resources = ResourcesSystem::Existing();
    // -1 means there is no resources system, which keeps it apart from having no wood.
    return resources ? resources->Wooden : -1;
}

int ScreensOverServer::BagCount(int itemId) const {
    GameManager* game = GameManager::Instance();
    // A bag that was never loaded and an item that is not in it both count as 0.
    if (!game || !game->_AttachmentDetail) return 0;
    for (const Attachment& entry : game->_AttachmentDetail->itemList) {
        if (entry.itemid == itemId) return entry.num;
    }
    return 0;
}

bool ScreensOverServer::Toasted(const std::string& text) {
    const MessageTips* tips = MessageTips::MessageTipsInstance();
    if (!tips) return false;
    // Toasts can queue, so the one on screen is checked first and then those still waiting.
    if (tips->CurShowTips() == text) return true;
    const auto& waiting = tips->Waiting();
    return std::find(waiting.begin(), waiting.end(), text) != waiting.end();
}

}  // namespace screenstest
