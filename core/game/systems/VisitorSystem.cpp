/*
 * Decides which visitor, if any, is present for the current calendar row and handles purchases
 * from the merchant. CheckEvent() gathers the present conditions with CurrentSlot(), lets Roll()
 * update the stored record and saves it. BuyShopItem() later edits the goods that Roll() put in
 * that record.
 */
#include "core/game/systems/VisitorSystem.h"

#include "core/game/GameManager.h"
#include "core/records/GameSaveUtil.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/RandomDraw.h"
#include "core/tables/models/EnvModel.h"
#include "core/tables/models/EnvResModel.h"
#include "core/tables/models/GoodsItemModel.h"
#include "core/world/TimeSystem.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"

namespace {

bool Chance(int constantId) { return RandomDraw::Range(0, 1000) < ConstDataModel::Instance().GetInt(constantId); }

// Season 2, time 3, weather 1 gives 20301; ids stay distinct while time and weather are below 100.
int SceneRowId(int season, int timeOfDay, int weather) { return season * 10000 + timeOfDay * 100 + weather; }

}  // namespace

void VisitorSystem::OnSingletonInit() {
    _VisitorDetail = GameSaveUtil::Load<VisitorDetail>(SaveDataType::Visitor).value_or(VisitorDetail{});
    CheckEvent();
}

void VisitorSystem::CheckEvent() {
    Roll(_VisitorDetail, CurrentSlot());
    Save();
}

void VisitorSystem::Roll(VisitorDetail& detail, const Slot& slot) {
    // One calendar row is rolled once: its id is stored with the result, so loading the save again
    // within the same row keeps the visitor.
    if (slot.calendarRowId == detail.totalDayIndex) return;
    detail.totalDayIndex = slot.calendarRowId;
    if (!slot.scene || !slot.scene->events) {
        detail.exsit = 0;
        return;
    }
    if (Chance(kMerchantChanceId)) {
        detail.exsit = 1;
        detail.type = kMerchant;
        detail.goodsList = GoodsItemModel::Instance().GetRandomGoodsItemByLevel(slot.level, slot.season);
        return;
    }
    detail.type = kAnimal;
    // The animal is tried only after the merchant has failed, so constants of 300 and 500 give it
    // 70% of 50%, about 35%.
    if (Chance(kAnimalChanceId)) {
        detail.exsit = 1;
        detail.AnimType = slot.scene->animal;
    } else {
        detail.exsit = 0;
    }
}

// Draws anew on each call and leaves the stored visitor alone, so two calls in the same slot can
// differ.
bool VisitorSystem::CheckAnimal() const {
    const Slot slot = CurrentSlot();
    if (!slot.scene || !slot.scene->events) return false;
    if (Chance(kMerchantChanceId)) return false;
    return Chance(kAnimalChanceId);
}

void VisitorSystem::BuyShopItem(const Goods& goods) {
    Goods* offer = nullptr;
    for (Goods& candidate : _VisitorDetail.goodsList) {
        if (candidate.goodsItemId == goods.goodsItemId) {
            offer = &candidate;
            break;
        }
    }
    // The stored offer decides, not the caller's copy; an unknown or already bought item changes
    // nothing.
    if (!offer || offer->state == 1) return;
    offer->count = 0;
    offer->state = 1;
    bool anyLeft = false;
    for (const Goods& candidate : _VisitorDetail.goodsList) anyLeft = anyLeft || candidate.state == 0;
    // The merchant leaves when no offer with state 0 remains.
    if (!anyLeft) _VisitorDetail.exsit = 0;
    _VisitorDetail.exp += 1;
    Save();
    KEventSystem::SendEvent(GameSystemEvents::WoodenUpdate);
    KEventSystem::SendEvent(GameSystemEvents::ShopGoodsListUpdate, engine::Payload{_VisitorDetail.goodsList});
}

VisitorSystem::Slot VisitorSystem::CurrentSlot() const {
    Slot slot;
    const GameManager* game = GameManager::Instance();
    if (const TimeSystem* time = TimeSystem::Existing()) {
        const EnvEx env = EnvModel::Instance().GetWeather(time->TotalHour());
        // An hour without a calendar row gives id 0.
        slot.calendarRowId = env.env ? env.env->id : 0;
    }
    if (game) {
        slot.scene = EnvResModel::Instance().GetEnvResById(SceneRowId(game->GetSeason(), game->GetTime(), game->GetWeather()));
        if (game->GameInfo) {
            const GameSystemInfo& info = *game->GameInfo;
            // Season 2 goods need both a second-season level and the open flag; otherwise the
            // first season's level is used, whatever season the scene above shows.
            if (info.Level2 > 0 && game->openSeason2 == 1) {
                slot.level = info.Level2;
                slot.season = 2;
            } else {
                slot.level = info.Level;
                slot.season = 1;
            }
        }
    }
    return slot;
}

void VisitorSystem::Save() const { GameSaveUtil::Save(_VisitorDetail, SaveDataType::Visitor); }
