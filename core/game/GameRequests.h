#pragma once
// The server requests the game manager sends, and the advertisement and
// notification calls of the host, installed by the online layer (which
// stands above the game core). Without one installed a request goes nowhere
// and its completion never runs, as before sign-in; an advertisement counts
// as not watched.
//
// A request's completion runs only after the server answered with success,
// once the answer handler has applied wood, bag, mate and counters. The
// carving order also hears when its answer came back without the order
// taken, so that the game manager can take the next one at once.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/records/CDKeyRspData.h"

// The rewards of "watchAd", by the server's "ad_id".
enum class AdReward : int {
    GetWood = 1,
    FemaleTarrow = 2,
    SpeedUp = 3,
    BuyGoods = 4,
    OpenMail = 5,
    Free = 6,
    StoryWood = 7,
};

struct GameRequests {
    using Done = std::function<void()>;
    using MonthlyDone = std::function<void(std::vector<int> leftDaysAndLastGot)>;
    using CDKeyDone = std::function<void(int status, std::optional<CDKeyRspData> reward)>;

    // The server clock request, without a callback (the heartbeat).
    static inline std::function<void()> reqTime;
    static inline std::function<void(int woodTypeId, int perfumeId, int decorationId, const std::string& state,
                                     Done done, Done refused)>
        reqMakeWood;
    static inline std::function<void(int itemId, const std::string& state, Done done)> reqUseItem;
    static inline std::function<void(int goodsId, Done done)> reqBuyGood;
    // goodsId is read for BuyGoods only.
    static inline std::function<void(AdReward reward, int goodsId, Done done)> watchAd;
    static inline std::function<void(Done done)> reqGetTarrowWood;
    static inline std::function<void(MonthlyDone done)> reqGetMonthly;
    static inline std::function<void(MonthlyDone done)> reqGetMonthlyStatus;
    static inline std::function<void(const std::string& name, const std::string& id, Done pass, Done end)>
        reqGetAuth18;
    static inline std::function<void(std::function<void(int idVerifyState, int gameTimeState)> done)>
        reqGetAntiAddictSystem;
    static inline std::function<void(const std::string& code, CDKeyDone done)> reqCDKey;

    // The host: a rewarded advertisement, and the notification permission.
    static inline std::function<void(std::function<void(bool watched)> done)> showAd;
    static inline std::function<void()> initNotification;

    static void ReqTime() {
        if (reqTime) reqTime();
    }
    static void ShowAd(std::function<void(bool watched)> done) {
        if (showAd) {
            showAd(std::move(done));
        } else if (done) {
            done(false);
        }
    }
    static void InitNotification() {
        if (initNotification) initNotification();
    }

    static void Reset() {
        reqTime = nullptr;
        reqMakeWood = nullptr;
        reqUseItem = nullptr;
        reqBuyGood = nullptr;
        watchAd = nullptr;
        reqGetTarrowWood = nullptr;
        reqGetMonthly = nullptr;
        reqGetMonthlyStatus = nullptr;
        reqGetAuth18 = nullptr;
        reqGetAntiAddictSystem = nullptr;
        reqCDKey = nullptr;
        showAd = nullptr;
        initNotification = nullptr;
    }
};
