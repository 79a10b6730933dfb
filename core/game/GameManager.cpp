/*
 * Sets up the game's single manager, its sub-systems and its event handlers, and releases the
 * handlers on destruction. Awake first removes other managers and clears static state left by an
 * earlier run, then creates the sub-systems, opens the login panel and registers the handlers. The
 * later methods pass visitor, scene and tutorial requests on to the sub-systems, and give an empty
 * or false answer when the one they need is absent.
 */
#include "core/game/GameManager.h"

#include <chrono>
#include <functional>

#include "core/game/LoginPanel.h"
#include "core/game/SubSystemRegistry.h"
#include "core/game/systems/TutorialSystem.h"
#include "core/game/systems/VisitorSystem.h"
#include "core/world/WeatherSystem.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/core/tween/Tweens.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"

namespace {

// A number standing for the current local date and time, for the object names.
long long LocalTimeHash() {
    // The mask below keeps the low 31 bits, so the result lies between 0 and 2147483647 whatever
    // the hash gives.
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<long long>(std::hash<long long>{}(static_cast<long long>(now)) & 0x7fffffff);
}

}  // namespace

void GameManager::Awake() {
    if (GameManager* older = instance_.Get(); older && older != this) {
        // Done before instance_ is reassigned, so that the older manager's clean-up cannot clear a
        // reference that already points to this one.
        engine::DestroyImmediate(older->gameObject());
    }
    instance_ = this;

    // These are static and outlive a restart; a tap block left by the previous run would otherwise
    // still hold in this one.
    EventMask.clear();
    ClickEventMask = false;
    clickMaskOwners_.clear();

    // instance_ can lead to one older manager at most; this search catches others it never pointed
    // to.
    const std::vector<GameManager*> found = engine::FindObjectsOfType<GameManager>(true);
    LogTrack("LOGTRACK1 : " + std::to_string(found.size()));
    for (GameManager* other : found) {
        if (other != this && other->gameObject()) engine::DestroyImmediate(other->gameObject());
    }
    LogTrack("LOGTRACK2 : " + std::to_string(found.size()));

    // Raised while a restart tears the game down; lowered here so that the new run's panels send
    // their close events again.
    IsDestroy = false;
    // The desktop has no screen sleep to keep away.

    engine::DontDestroyOnLoad(gameObject());
    gameObject()->SetName("GameSystem_" + std::to_string(LocalTimeHash()));

    CreateSubSystems();

    UIMgr::OpenPanel<LoginPanel>(UILevel::TopMenu, nullptr, {}, {}, false);
    RegisterEvents();
}

void GameManager::Deserialize(const engine::ComponentFields& fields) {
    engine::Component::Deserialize(fields);
    fields.ReadRef("LoginTimeline", LoginTimeline);
}

void GameManager::OnDestroy() {
    LogTrack("GameManager destroyed: " + (gameObject() ? gameObject()->name() : std::string()));
    UnRegisterEvents();
    // Only the manager still referenced clears the reference, so an older one destroyed late does
    // not wipe out its successor.
    if (instance_.RawTarget() == this) instance_ = nullptr;
}

void GameManager::CreateSubSystems() {
    engine::GameObject* holder = engine::GameObject::Create("Sub System", transform());
    for (const SubSystemRegistry::Slot& slot : SubSystemRegistry::Slots()) {
        // A slot without a factory, or whose factory returns null, is logged and skipped; the
        // remaining sub-systems are still made.
        if (!slot.factory) {
            Log::E("No sub-system is installed for " + slot.name);
            continue;
        }
        engine::Component* system = slot.factory(*holder);
        if (!system) {
            Log::E("The sub-system " + slot.name + " could not be made");
            continue;
        }
        // Both lists grow together and only after the checks, so their indexes agree: if the
        // second of three slots fails, each holds the first and the third.
        Systems.emplace_back(system);
        systemNames_.push_back(slot.name);
    }
    holder->SetName("SubSystem_" + std::to_string(LocalTimeHash()));
}

void GameManager::RegisterEvents() {
    using E = GameSystemEvents;
    KEventSystem::RegisterEvent(E::CollectWooden, OnEvent::Bind(this, &GameManager::OnCollectWooden));
    KEventSystem::RegisterEvent(E::CompleteTheDialogue, OnEvent::Bind(this, &GameManager::OnCompleteTheDialogue));
    KEventSystem::RegisterEvent(E::MakeWooden, OnEvent::Bind(this, &GameManager::OnMakeWooden));
    KEventSystem::RegisterEvent(E::BuyWood, OnEvent::Bind(this, &GameManager::OnBuyWood));
    KEventSystem::RegisterEvent(E::BuyWife, OnEvent::Bind(this, &GameManager::OnBuyWife));
    KEventSystem::RegisterEvent(E::BuyShopItem, OnEvent::Bind(this, &GameManager::OnBuyShopItem));
    KEventSystem::RegisterEvent(E::AdBuyShopItem, OnEvent::Bind(this, &GameManager::OnAdBuyShopItem));
    KEventSystem::RegisterEvent(E::CollectItemClick, OnEvent::Bind(this, &GameManager::OnCollectItemClick));
    KEventSystem::RegisterEvent(E::CollectFemaleWood, OnEvent::Bind(this, &GameManager::OnCollectFemaleWood));
    KEventSystem::RegisterEvent(E::OnPanelClose, OnEvent::Bind(this, &GameManager::OnPanelClose));
    KEventSystem::RegisterEvent(E::OnPanelHide, OnEvent::Bind(this, &GameManager::OnPanelHide));
}

// Repeats each key and method pair of RegisterEvents. A handler added there but not here could
// still be called after this object is gone.
void GameManager::UnRegisterEvents() {
    using E = GameSystemEvents;
    KEventSystem::UnRegisterEvent(E::CollectWooden, OnEvent::Bind(this, &GameManager::OnCollectWooden));
    KEventSystem::UnRegisterEvent(E::CompleteTheDialogue, OnEvent::Bind(this, &GameManager::OnCompleteTheDialogue));
    KEventSystem::UnRegisterEvent(E::MakeWooden, OnEvent::Bind(this, &GameManager::OnMakeWooden));
    KEventSystem::UnRegisterEvent(E::BuyWood, OnEvent::Bind(this, &GameManager::OnBuyWood));
    KEventSystem::UnRegisterEvent(E::BuyWife, OnEvent::Bind(this, &GameManager::OnBuyWife));
    KEventSystem::UnRegisterEvent(E::BuyShopItem, OnEvent::Bind(this, &GameManager::OnBuyShopItem));
    KEventSystem::UnRegisterEvent(E::AdBuyShopItem, OnEvent::Bind(this, &GameManager::OnAdBuyShopItem));
    KEventSystem::UnRegisterEvent(E::CollectItemClick, OnEvent::Bind(this, &GameManager::OnCollectItemClick));
    KEventSystem::UnRegisterEvent(E::CollectFemaleWood, OnEvent::Bind(this, &GameManager::OnCollectFemaleWood));
    KEventSystem::UnRegisterEvent(E::OnPanelClose, OnEvent::Bind(this, &GameManager::OnPanelClose));
    KEventSystem::UnRegisterEvent(E::OnPanelHide, OnEvent::Bind(this, &GameManager::OnPanelHide));
}

void GameManager::LogTrack(const std::string& text) { Log::I("<color=red>" + text + "</color>"); }

engine::TweenPtr GameManager::DelayedCall(float seconds, std::function<void()> action) {
    // The final true selects real time, so the delay does not stretch when game time is slowed or
    // stopped.
    engine::TweenPtr call = engine::Tweens::DelayedCall(seconds, std::move(action), true);
    // Dies with this game manager: a restart cancels it unrun.
    if (call) call->SetTarget(this);
    return call;
}

VisitorDetail& GameManager::GetVisitorDetail() {
    if (VisitorSystem* visitor = VisitorSystem::Existing()) return visitor->GetVisitorDetail();
    // A member rather than a local, so the reference stays valid as long as this manager lives.
    // Changes made to it reach no sub-system.
    return noVisitor_;
}

// Refers to the list inside the visitor record itself, so a caller's edits change that record.
std::vector<Goods>& GameManager::GetShopList() { return GetVisitorDetail().goodsList; }

std::vector<std::string> GameManager::GetPreLoadScenes() const {
    if (const WeatherSystem* weather = WeatherSystem::Existing()) return weather->GetThreeScene();
    // Callers that expect three scene names must allow for an empty list when there is no weather
    // sub-system.
    return {};
}

// Without the tutorial sub-system every id reads as not done, and CompleteTutorial drops its call
// silently, so nothing is recorded for later.
bool GameManager::HasTutorialed(int id) const {
    const TutorialSystem* tutorial = TutorialSystem::Existing();
    return tutorial && tutorial->HasTutorialed(id);
}

void GameManager::CompleteTutorial(int id) {
    if (TutorialSystem* tutorial = TutorialSystem::Existing()) tutorial->CompleteTutorial(id);
}
