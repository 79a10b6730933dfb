// Wood, the Tarrow's mate and the merchant's purchases. The server owns the
// wood, the bag and the mate: these handlers ask it and react to its answer.
#include <functional>
#include <string>

#include "core/audio/AudioManager.h"
#include "core/game/GameManager.h"
#include "core/game/GameRequests.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/game/systems/VisitorSystem.h"
#include "core/records/GameSaveUtil.h"
#include "core/scenes/SceneCanvas.h"
#include "core/tables/DocModel.h"
#include "engine/core/app/Application.h"
#include "engine/scene3d/assets/AssetLibrary.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageTips.h"

namespace {

constexpr int kMateTitleDoc = 1202;
constexpr int kMateTextDoc = 1203;
constexpr int kBoughtDoc = 571;
constexpr const char* kBoughtSound = "Alt_14";
constexpr const char* kMateTipSprite = "Textures/Texture/FemaleTarrow_1";

// The offer as the visitor record holds it: none when it is not on sale.
const Goods* OfferOnSale(GameManager& game, const Goods& offer) {
    for (const Goods& held : game.GetShopList()) {
        // The first entry with this id decides. State 0 means on sale; with another state the
        // search ends in null, even if a later entry carries the same id.
        if (held.goodsItemId == offer.goodsItemId) return held.state == 0 ? &held : nullptr;
    }
    return nullptr;
}

}  // namespace

void GameManager::OnBuyWood(int key, const engine::Payload& param) {
    (void)key;
    const std::optional<int> amount = engine::PayloadGet<int>(param, 0);
    // A payload without an int in first place is ignored, so no wood is added by default.
    if (!amount) return;
    if (ResourcesSystem* resources = ResourcesSystem::Existing()) resources->AddWood(*amount);
}

void GameManager::OnCollectWooden(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
    // The save is started, not awaited: CanCollectUpdate goes out whatever its outcome, and a
    // failed save brings up the retry box.
    SaveGameInfo();
    KEventSystem::SendEvent(GameSystemEvents::CanCollectUpdate);
}

void GameManager::OnBuyWife(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
    if (!GameInfo) return;
    // Both mate fields are set together, as SetTarrowState(1) would do, and the save is started
    // before the scene change is announced.
    GameInfo->HasWife = true;
    ExsitFemaleTarrow = 1;
    SaveGameInfo();
    // Shown once the fade has covered the screen.
    std::function<void()> action = Guarded<>([] {
        KEventSystem::SendEvent(GameSystemEvents::ChangeScene);
        const DocModel& docs = DocModel::Instance();
        MessageBox::Show(docs.GetDocFastById(kMateTitleDoc), docs.GetDocFastById(kMateTextDoc));
        KEventSystem::SendEvent(GameSystemEvents::FemaleTarrowStateUpdate);
        KEventSystem::SendEvent(GameSystemEvents::IAPListUpdate);
    });
    // The action travels as the event's payload. Nothing here runs it, so the message box and the
    // refresh events depend on the receiver of PreChangeScene calling it.
    KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, {action});
}

void GameManager::OnCollectFemaleWood(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
    // The mate must be owned and a request installed; otherwise the event has no effect and the
    // waiting wood stays as it is.
    if (!GameInfo || !GameInfo->HasWife || !GameRequests::reqGetTarrowWood) return;
    GameRequests::reqGetTarrowWood(Guarded<>([this] {
        SceneCanvas* canvas = SceneCanvas::Instance();
        engine::Application* app = engine::Application::TryCurrent();
        // The picture is optional: when the canvas, its sprite or the application is missing, it
        // is skipped and the wood count below is still reset.
        if (canvas && canvas->FemaleTarrow.Get() && app) {
            canvas->FemaleTarrow->SetSprite(engine::AssetLibrary::For(*app).LoadSpriteOrPlaceholder(kMateTipSprite));
        }
        // Looked at again because the answer arrives later than the check made before the request.
        if (!GameInfo) return;
        GameInfo->FemaleTarrowBringWood = 0;
        // This save goes straight to GameSaveUtil, so unlike SaveGameInfo it brings up no retry
        // box here.
        GameSaveUtil::Save(*GameInfo, SaveDataType::SystemInfo);
        KEventSystem::SendEvent(GameSystemEvents::FemaleTarrowStateUpdate);
    }));
}

void GameManager::OnBuyShopItem(int key, const engine::Payload& param) {
    (void)key;
    const Goods* offer = engine::PayloadPtr<Goods>(param, 0);
    if (!offer) return;
    // The offer in the payload may be older than the visitor record, so its sale state is looked
    // up afresh by goods id before the server is asked.
    if (!OfferOnSale(*this, *offer)) {
        Log::W("Goods " + std::to_string(offer->goodsItemId) + " are not on sale");
        return;
    }
    if (!GameRequests::reqBuyGood) return;
    // The goods are copied into the completion, since the payload's object need not live until the
    // answer.
    GameRequests::reqBuyGood(offer->goodsItemId, Guarded<>([this, bought = *offer] { ShopItemBought(bought); }));
}

void GameManager::OnAdBuyShopItem(int key, const engine::Payload& param) {
    (void)key;
    const Goods* offer = engine::PayloadPtr<Goods>(param, 0);
    if (!offer) return;
    if (!OfferOnSale(*this, *offer)) {
        Log::W("Goods " + std::to_string(offer->goodsItemId) + " are not on sale");
        return;
    }
    // Two steps in a row: the host shows the advertisement, then the server is asked for the
    // reward. Without an installed showAd the answer is false and no reward is requested.
    GameRequests::ShowAd(Guarded<bool>([this, wanted = *offer](bool watched) {
        if (watched) RequestAdBuyShopItem(wanted);
    }));
}

// The common end of a direct purchase and one paid by advertisement. The server has already
// applied wood and bag by now, so only the sound, the visitor's record of the sale and the tip are
// left. Sound and visitor are skipped when absent; the tip is shown regardless.
void GameManager::ShopItemBought(const Goods& offer) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayShot(kBoughtSound);
    if (VisitorSystem* visitor = VisitorSystem::Existing()) visitor->BuyShopItem(offer);
    MessageTips::Show(kBoughtDoc);
}
