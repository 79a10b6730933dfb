#pragma once
// The game's event ids on the bus, with the payload each carries.
#include <string>

enum class GameSystemEvents : int {
    GameInitOver = 0,               // []
    CollectWooden = 1000,           // never sent
    MakeWooden = 1001,              // [blank WoodCarving, scent WoodCarving, bag Item or null, int price, int season]
    CompleteTheDialogue = 1002,     // [Story, bool already collected]
    OnPanelShow = 1003,             // [string object name]
    OnPanelHide = 1004,             // [string object name]
    OnPanelClose = 1005,            // [string object name]
    BuyWood = 1006,                 // never sent
    BuyWife = 1007,                 // []
    BuyShopItem = 1008,             // [Goods]
    AdBuyShopItem = 1009,           // [Goods]
    SendMakeEventSuccess = 1010,    // []
    BuyIAPSuccess = 1011,           // [int inner product id]
    BuyFetarrow = 1012,             // never sent
    AdTimesRefresh = 1013,          // []
    WoodenUpdate = 2000,            // [] or [int change of the wood count]
    CanCollectUpdate = 2001,        // []
    OldManStateUpdate = 2002,       // []
    OldManStateRefresh = 2003,      // []
    TarrowStateUpdate = 2004,       // []
    ShopGoodsListUpdate = 2005,     // [list of Goods]
    PreChangeScene = 2006,          // [action] or [action, int -1] on the ways back into the house
    ChangeScene = 2007,             // []
    IAPListUpdate = 2008,           // []
    SceneButtonClick = 2009,        // [NPCType]
    CollectItemClick = 2010,        // [int story id, or -1]
    CollectListUpdate = 2011,       // [bool an entry is still marked new]
    CollectFemaleWood = 2012,       // []
    FemaleTarrowStateUpdate = 2013, // []
    ChooseListShowOver = 2014,      // []
    GuideStepOver = 2015,           // [int step]
    PlayNewGuideExit = 2016,        // [action]
    PlayNewGuideExitOver = 2017,    // []
    MakeWoodListItemTips = 2018,    // [string description]
    SpecialItemUsed = 2019,         // []
    SysMailStateUpdate = 2020,      // []
    GetAdWood = 2021,               // [int amount]
    BindingAccountSuc = 2022,       // []
    ChackFeedbackRedpoint = 2023,   // [bool the feedback mark is to be shown]
};

// The member name ("OnPanelShow"); the number for a value the enumeration lacks.
std::string ToString(GameSystemEvents id);
