/*
 * Stands a signed-in guest's client beside a running server, both starting from the same wood
 * count, and lets tests compare the two sides. SetUp signs in first, because the server helpers
 * look up their rows by uid_. Those helpers read the server's storage directly, while the helpers
 * for events, sounds and toasts read what the client has done. Each event counter is shared
 * between the fixture's map and the handler that raises it.
 */
#include "OrderTest.h"

#include <algorithm>
#include <deque>

#include "core/audio/AudioManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/world/TimeUtil.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/ObjectOps.h"
#include "framework/events/KEventSystem.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageTips.h"

namespace ordertest {

void OrderTest::SetUp() {
    YardTest::SetUp();
    StartServer();
    uid_ = SignInGuest();
    ASSERT_GT(uid_, 0);
    // In the game the sound manager and its sources stand in the main scene.
    engine::GameObject* sound = engine::GameObject::Create("AudioManager");
    auto* shots = sound->AddComponent<engine::AudioSource>();
    sound->AddComponent<AudioManager>()->shotAudio = shots;
    // Marked to survive scene loads before LoadPlaces runs, so a change of scene does not take the
    // sound object away.
    engine::DontDestroyOnLoad(sound);
    LoadPlaces(IdleRecord());
    ResourcesSystem* resources = ResourcesSystem::Existing();
    ASSERT_TRUE(resources) << "the game manager made no wood count";
    // Start the client from the server's count, so that later differences come from what the test
    // does.
    resources->Wooden = ServerWood();
}

void OrderTest::TearDown() {
    counters_.clear();
    YardTest::TearDown();
}

GameSystemInfo OrderTest::IdleRecord() {
    GameSystemInfo info;
    info.Level = 1;
    info.OMState = 0;
    info.TarrowBackTime = -1;
    info.RandomStoryId = -1;
    info.GameStartTime = TimeUtil::GetCurrentTime() - 3600;
    return info;
}

// The bag is read back from storage after the commit, so the client receives the stored counts and
// not the granted amounts.
void OrderTest::Grant(const std::vector<Attachment>& items) {
    server::GameChange change;
    change.uid = uid_;
    change.now = TimeUtil::GetCurrentTime();
    change.reason = "test grant";
    for (const Attachment& item : items) change.items.push_back({item.itemid, item.num});
    storage_->CommitGameChange(change);
    std::vector<Attachment> bag;
    for (const server::ItemRecord& record : storage_->LoadItems(uid_)) bag.push_back({record.itemid, record.num});
    Game().UpdateItemList(bag);
}

int OrderTest::ServerWood() {
    const auto player = storage_->FindPlayer(uid_);
    // -1 tells a missing player apart from one with 0 wood.
    return player ? player->wood : -1;
}

int OrderTest::ServerItems(int itemId) {
    for (const server::ItemRecord& record : storage_->LoadItems(uid_)) {
        if (record.itemid == itemId) return record.num;
    }
    return 0;
}

int OrderTest::LedgerRows(const std::string& reason) {
    const auto rows = storage_->LoadLedger(uid_, 100);
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [&](const server::LedgerRow& row) { return row.reason == reason; }));
}

void OrderTest::ServerOldMan(int state) {
    // The record carries OMState alone: state 2 is saved as {"OMState":2}.
    const std::string record = "{\"OMState\":" + std::to_string(state) + "}";
    storage_->SaveSlot(uid_, 0, record, TimeUtil::GetCurrentTime(), TimeUtil::GetCurrentTime());
}

// The first call for an id registers the handler and returns 0, so a test must call this before
// the action it wants counted. The handler owns a share of the counter, which therefore stays
// valid after TearDown clears the map.
int OrderTest::Count(GameSystemEvents id) {
    auto& counter = counters_[static_cast<int>(id)];
    if (!counter) {
        counter = std::make_shared<int>(0);
        KEventSystem::RegisterEvent(id, OnEvent([c = counter](int, const engine::Payload&) { ++*c; }));
    }
    return *counter;
}

bool OrderTest::Played(const std::string& fragment) const { return PlayedCount(fragment) > 0; }

std::size_t OrderTest::PlayedCount(const std::string& fragment) const {
    // Every start, not only the voices still playing: a short shot may have
    // ended before the check when frames run long.
    const std::deque<std::string>& played = audio->startedClips();
    return static_cast<std::size_t>(std::count_if(played.begin(), played.end(), [&](const std::string& clip) {
        return clip.find(fragment) != std::string::npos;
    }));
}

std::vector<std::string> OrderTest::Toasts() const {
    std::vector<std::string> lines;
    const MessageTips* toasts = MessageTips::MessageTipsInstance();
    if (!toasts) return lines;
    // The line on show comes first, then the waiting ones in their order.
    if (!toasts->CurShowTips().empty()) lines.push_back(toasts->CurShowTips());
    for (const std::string& waiting : toasts->Waiting()) lines.push_back(waiting);
    return lines;
}

void OrderTest::ClickOk() {
    MessageBox* box = MessageBox::MessageBoxInstance();
    // A failed ASSERT leaves this helper but not the test that called it, which runs on.
    ASSERT_TRUE(box && MessageBox::IsShow()) << "no message box";
    box->OnOKBtnClick();
    Step(2);
}

void OrderTest::ClickCancel() {
    MessageBox* box = MessageBox::MessageBoxInstance();
    ASSERT_TRUE(box && MessageBox::IsShow()) << "no message box";
    box->OnCancelBtnClick();
    Step(2);
}

}  // namespace ordertest
