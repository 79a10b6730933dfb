#pragma once
// A signed-in guest over the real game server, with the bridge on the main
// scene, the store side of purchases, and the desktop host whose test store
// and test payment provider share their keys with the server; the host's
// purchase sheet answers from a script.
#include <memory>
#include <string>
#include <vector>

#include "OnlineTest.h"
#include "core/tables/rows/IAP.h"
#include "engine/host/HostDialogs.h"
#include "framework/events/OnEvent.h"
#include "online/bridge/AndroidController.h"
#include "online/iap/IAPManager.h"

namespace iaptest {

inline constexpr const char* kStoreKey = "the test store's key of the purchase tests";
inline constexpr const char* kProviderKey = "the provider's key of the purchase tests";
inline constexpr int kStartingWood = 60;

class PurchaseTest : public onlinetest::OnlineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The channel the purchase is routed by (GameSetting::channelType).
    void UseChannel(int channel);
    void InitializeStore();
    static const IAP& Product(int innerId);
    int Wood() const;
    // The server's wood count of the player.
    int ServerWood();
    bool OverlayShown() const;
    // The box's text standing now, "" when none.
    std::string BoxText() const;
    void CloseBox();
    std::vector<std::string> Toasts() const;
    // BuyWife as "wife", BuyIAPSuccess as its inner id, in order.
    std::vector<std::string> events_;

    std::shared_ptr<engine::host::ScriptedDialogs> dialogs_;
    engine::Ref<AndroidController> bridge_;
    engine::Ref<IAPManager> store_;
    int uid_ = 0;

private:
    OnEvent onWife_{[this](int, const engine::Payload&) { events_.push_back("wife"); }};
    OnEvent onBought_;
};

}  // namespace iaptest
