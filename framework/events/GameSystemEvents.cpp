/*
 * Turns an event id into readable text for the bus's log messages. EventIdText picks this function
 * up at compile time for GameSystemEvents, and KEventSystem::RegisterEvent passes the text along
 * for its duplicate warning. Sending and unregistering work on the number alone.
 */
#include "framework/events/GameSystemEvents.h"

// The result must stay convertible to std::string. EventIdText tests for that, and with another
// return type it would quietly fall back to printing numbers.
std::string ToString(GameSystemEvents id) {
    // There is no default case, so compilers that check switches over enumerations can point out
    // an enumerator without a name here.
    switch (id) {
        // The names are typed by hand: renaming an enumerator does not change its literal, and the
        // two have to be edited together.
        case GameSystemEvents::GameInitOver: return "GameInitOver";
        case GameSystemEvents::CollectWooden: return "CollectWooden";
        case GameSystemEvents::MakeWooden: return "MakeWooden";
        case GameSystemEvents::CompleteTheDialogue: return "CompleteTheDialogue";
        case GameSystemEvents::OnPanelShow: return "OnPanelShow";
        case GameSystemEvents::OnPanelHide: return "OnPanelHide";
        case GameSystemEvents::OnPanelClose: return "OnPanelClose";
        case GameSystemEvents::BuyWood: return "BuyWood";
        case GameSystemEvents::BuyWife: return "BuyWife";
        case GameSystemEvents::BuyShopItem: return "BuyShopItem";
        case GameSystemEvents::AdBuyShopItem: return "AdBuyShopItem";
        case GameSystemEvents::SendMakeEventSuccess: return "SendMakeEventSuccess";
        case GameSystemEvents::BuyIAPSuccess: return "BuyIAPSuccess";
        case GameSystemEvents::BuyFetarrow: return "BuyFetarrow";
        case GameSystemEvents::AdTimesRefresh: return "AdTimesRefresh";
        case GameSystemEvents::WoodenUpdate: return "WoodenUpdate";
        case GameSystemEvents::CanCollectUpdate: return "CanCollectUpdate";
        case GameSystemEvents::OldManStateUpdate: return "OldManStateUpdate";
        case GameSystemEvents::OldManStateRefresh: return "OldManStateRefresh";
        case GameSystemEvents::TarrowStateUpdate: return "TarrowStateUpdate";
        case GameSystemEvents::ShopGoodsListUpdate: return "ShopGoodsListUpdate";
        case GameSystemEvents::PreChangeScene: return "PreChangeScene";
        case GameSystemEvents::ChangeScene: return "ChangeScene";
        case GameSystemEvents::IAPListUpdate: return "IAPListUpdate";
        case GameSystemEvents::SceneButtonClick: return "SceneButtonClick";
        case GameSystemEvents::CollectItemClick: return "CollectItemClick";
        case GameSystemEvents::CollectListUpdate: return "CollectListUpdate";
        case GameSystemEvents::CollectFemaleWood: return "CollectFemaleWood";
        case GameSystemEvents::FemaleTarrowStateUpdate: return "FemaleTarrowStateUpdate";
        case GameSystemEvents::ChooseListShowOver: return "ChooseListShowOver";
        case GameSystemEvents::GuideStepOver: return "GuideStepOver";
        case GameSystemEvents::PlayNewGuideExit: return "PlayNewGuideExit";
        case GameSystemEvents::PlayNewGuideExitOver: return "PlayNewGuideExitOver";
        case GameSystemEvents::MakeWoodListItemTips: return "MakeWoodListItemTips";
        case GameSystemEvents::SpecialItemUsed: return "SpecialItemUsed";
        case GameSystemEvents::SysMailStateUpdate: return "SysMailStateUpdate";
        case GameSystemEvents::GetAdWood: return "GetAdWood";
        case GameSystemEvents::BindingAccountSuc: return "BindingAccountSuc";
        case GameSystemEvents::ChackFeedbackRedpoint: return "ChackFeedbackRedpoint";
    }
    // Reached for a number cast to the enumeration without a matching member: 1500 comes back as
    // "1500". The same happens to a new enumerator until it gets a case above.
    return std::to_string(static_cast<int>(id));
}
