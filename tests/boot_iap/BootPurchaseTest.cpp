/*
 * Boots the game against its own server, opens the shop, buys one item through the pay sheet and
 * waits until the server's database shows the goods. The fixture gives the server and the game's
 * host the same two payment keys, so both must be written before the boot. The test then follows
 * the order a player would: tap in, wait for the start, open the shop, pick the item, choose a way
 * to pay.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "BootTest.h"
#include "core/game/GameManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "framework/manager/UIMgr.h"
#include "online/iap/IAPManager.h"
#include "online/iap/SelectPayTypePanel.h"
#include "online/server/ServerManager.h"
#include "screens/iap/IAPPanel.h"
#include "screens/iap/IapItem.h"
#include "server/storage/SqliteStorage.h"

namespace boottest {
namespace {

constexpr const char* kStoreKey = "the store key of the boot purchase tests";
constexpr const char* kProviderKey = "the provider key of the boot purchase tests";

class BootPurchaseTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        // The server is stopped and started around the settings change, so that the running one
        // was started with the payment keys.
        StopServer();
        settings_.payments.storeKey = kStoreKey;
        settings_.payments.providerKey = kProviderKey;
        StartServer();
        std::filesystem::create_directories(dir_ / userFolder_);
        std::ofstream(dir_ / userFolder_ / "desktop-host.json")
            << nlohmann::json{{"storeKey", kStoreKey}, {"providerKey", kProviderKey}}.dump();
    }
    void TearDown() override {
        IAPManager::ResetForTests();
        BootTest::TearDown();
    }
};

TEST_F(BootPurchaseTest, TheStoreIsSetUpAfterTheDataAndTheShopSellsThroughThePaySheet) {
    ASSERT_TRUE(BootToButtons());
    EXPECT_FALSE(IAPManager::IsInitialized());
    engine::InputSystem::For(*app_).Play(engine::InputScript().Tap({375, 627}).Wait(2));
    ASSERT_TRUE(WaitStarted());
    EXPECT_TRUE(IAPManager::IsInitialized()) << "channel 0 sets the store up after the save slots";
    EXPECT_TRUE(log_.Contains("OnInitialized: PASS"));

    // The resource bar opens the shop by name.
    ASSERT_NE(nullptr, UIMgr::OpenPanel("IAPPanel", UILevel::Level2));
    app_->StepFrames(3);
    IAPPanel* shop = UIMgr::GetPanel<IAPPanel>();
    ASSERT_NE(nullptr, shop);
    IapItem* wood = nullptr;
    for (engine::ListCell* cell : shop->iAPList->ShownCells()) {
        auto* item = dynamic_cast<IapItem*>(cell);
        // Cells come back as the base type; the cast picks out shop items before the inner id is
        // compared.
        if (item && item->iapItem.innerId == 1001) wood = item;
    }
    ASSERT_NE(nullptr, wood);
    wood->OnBuylick();
    app_->StepFrames(2);
    SelectPayTypePanel* methods = UIMgr::GetPanel<SelectPayTypePanel>();
    ASSERT_NE(nullptr, methods);
    // The answer to the purchase question is queued before the click that leads to it.
    dialogs_->purchases = {engine::host::PurchaseChoice::Buy};
    methods->OnWechatPayClick();
    const int uid = ServerManager::Instance()->UID;
    server::SqliteStorage store(settings_.databasePath, "NORMAL");
    const int before = store.FindPlayer(uid)->wood;
    // Item 1001 adds 60 wood: a player with 100 must reach 160.
    ASSERT_TRUE(Pump([&] { return store.FindPlayer(uid)->wood == before + 60; })) << "the wood was never granted";
    EXPECT_EQ(1, dialogs_->purchasesAsked);
}

}  // namespace
}  // namespace boottest
