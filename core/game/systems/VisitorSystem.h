#pragma once
// The backyard's visitor: once per calendar slot the merchant (with a fresh
// list of goods), an animal or nobody, kept in save slot 3. Restarts within
// the same slot keep the merchant's offers, sold marks included.
#include <vector>

#include "core/records/Goods.h"
#include "core/records/VisitorDetail.h"
#include "framework/singleton/MonoSingleton.h"

struct EnvRes;

class VisitorSystem : public MonoSingleton<VisitorSystem> {
public:
    // Per-mille chance that the merchant comes, and that an animal comes
    // when he does not.
    static constexpr int kMerchantChanceId = 1010;
    static constexpr int kAnimalChanceId = 1033;
    static constexpr int kMerchant = 1;
    static constexpr int kAnimal = 2;

    VisitorDetail _VisitorDetail;

    // Reads slot 3 (a new record when empty or unreadable), then CheckEvent.
    void OnSingletonInit() override;
    // The visitor roll for the current calendar slot; always saves slot 3.
    void CheckEvent();
    // Marks an offer sold after the server confirmed the purchase.
    void BuyShopItem(const Goods& goods);
    std::vector<Goods>& GetShopList() { return _VisitorDetail.goodsList; }
    VisitorDetail& GetVisitorDetail() { return _VisitorDetail; }
    // The animal branch alone, for the debug panel; reads and stores nothing.
    bool CheckAnimal() const;

    // What the roll needs to know of the world.
    struct Slot {
        int calendarRowId = 0;        // Env row of the current calendar slot
        const EnvRes* scene = nullptr;  // EnvRes row of the season, time and weather; null none
        int level = 1;
        int season = 1;
    };
    // The roll itself (steps 2 to 5): changes the record only when the slot
    // differs from the one it was rolled for.
    static void Roll(VisitorDetail& detail, const Slot& slot);

private:
    Slot CurrentSlot() const;
    void Save() const;
};
