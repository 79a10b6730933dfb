// Handlers of the carving and visit cycle, the merchant and the mate. The
// wood handlers are here; the others take effect with the cycle's rules and
// until then leave the game as it is.
#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"

void GameManager::OnBuyWood(int key, const engine::Payload& param) {
    (void)key;
    const std::optional<int> amount = engine::PayloadGet<int>(param, 0);
    if (!amount) return;
    if (ResourcesSystem* resources = ResourcesSystem::Existing()) resources->AddWood(*amount);
}

void GameManager::OnCollectWooden(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
    SaveGameInfo();
    KEventSystem::SendEvent(GameSystemEvents::CanCollectUpdate);
}

void GameManager::OnCompleteTheDialogue(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
}

void GameManager::OnMakeWooden(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
}

void GameManager::OnBuyWife(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
}

void GameManager::OnBuyShopItem(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
}

void GameManager::OnAdBuyShopItem(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
}

void GameManager::OnCollectItemClick(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
}

void GameManager::OnCollectFemaleWood(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
}
