/*
 * Plays the host's part in sign-in and advertising: each test starts a request on the bridge,
 * sends the messages a host would send, steps, and then checks which callbacks ran. The sign-in
 * tests rest on one rule, that an attempt ends with its first result and whatever comes later
 * finds no callback. The advertisement tests add a shared value, the setting's reloadTime, which
 * is 300 from the request until the result and goes back to the table's constant afterwards.
 */
#include <gtest/gtest.h>

#include "BridgeTest.h"
#include "core/tables/ConstDataModel.h"
#include "engine/io/Device.h"
#include "online/bridge/BridgeGame.h"

namespace bridgetest {
namespace {

// The openid is 21 characters long, 7 for "wci1.1." and 14 for the rest, which is where the "<21
// bytes>" in the log check comes from. Changing it means changing that check too.
constexpr const char* kResult =
    R"({"logintype": 1, "openid": "wci1.1.secret-open-id", "code": "secret-code", "nick_name": "Carver"})";

struct SignInCounts {
    int success = 0;
    int failure = 0;
    std::string text;
};

// Both callbacks hold a reference to counts, so it must outlive the attempt. The tests declare it
// before the call and keep it to their end.
void StartQQ(AndroidController& bridge, SignInCounts& counts) {
    bridge.LoginQQ([&counts](const std::string& text) { ++counts.success, counts.text = text; },
                   [&counts] { ++counts.failure; });
}

TEST_F(BridgeTest, ASignInResultRunsTheSuccessCallbackOnceAndIsNeverLoggedWhole) {
    SignInCounts counts;
    StartQQ(Bridge(), counts);
    engine::host::ScriptedHost::Send("SDKLoginSuccess", kResult);
    engine::host::ScriptedHost::Send("SDKLoginSuccess", kResult);
    engine::host::ScriptedHost::Send("SDKLoginFail", "late");
    Step();
    EXPECT_EQ(1, counts.success) << "a repeated message runs nothing";
    EXPECT_EQ(0, counts.failure) << "the attempt is over";
    EXPECT_EQ(kResult, counts.text);
    EXPECT_FALSE(log_.Contains("secret-open-id"));
    EXPECT_FALSE(log_.Contains("secret-code"));
    EXPECT_TRUE(log_.Contains("SDKLoginSuccess {logintype: 1, openid: <21 bytes>"));
}

TEST_F(BridgeTest, ASignInFailureRunsTheFailureCallbackOnce) {
    SignInCounts counts;
    StartQQ(Bridge(), counts);
    engine::host::ScriptedHost::Send("SDKLoginFail", "x");
    engine::host::ScriptedHost::Send("SDKLoginFail", "x");
    engine::host::ScriptedHost::Send("SDKLoginSuccess", kResult);
    Step();
    EXPECT_EQ(0, counts.success);
    EXPECT_EQ(1, counts.failure);
}

TEST_F(BridgeTest, AFailureBeforeAnySignInDoesNothingAndANewRequestReplacesTheOld) {
    // No request has been made yet, so there is no callback to run and the message must pass
    // without effect.
    engine::host::ScriptedHost::Send("SDKLoginFail", "x");
    Step();
    SignInCounts first;
    SignInCounts second;
    StartQQ(Bridge(), first);
    // The second request is made while the first is still waiting. The single result that follows
    // must reach only the second pair of callbacks.
    StartQQ(Bridge(), second);
    engine::host::ScriptedHost::Send("SDKLoginSuccess", kResult);
    Step();
    EXPECT_EQ(0, first.success);
    EXPECT_EQ(1, second.success);
}

TEST_F(BridgeTest, WithoutNetworkASignInSendsNothingAndKeepsNoCallback) {
    engine::Device::SetReachability(engine::NetworkReachability::NotReachable);
    // Drops the calls recorded so far, so the later check for an empty list speaks only of the
    // sign-ins below.
    host_->ClearCalls();
    SignInCounts counts;
    // One pass for each of the three ways to sign in: WeChat, QQ, and a channel given by number.
    for (int kind : {0, 1, 9}) {
        if (kind == 0) Bridge().LoginWeChat([&counts](const std::string&) { ++counts.success; }, [&counts] { ++counts.failure; });
        if (kind == 1) StartQQ(Bridge(), counts);
        if (kind == 9) Bridge().LoginChannel(9, [&counts](const std::string&) { ++counts.success; }, [&counts] { ++counts.failure; });
    }
    // Calls the bridge directly as well as through messages; with no callback kept, this too must
    // leave the counts at 0.
    Bridge().logined("{}");
    EXPECT_TRUE(host_->Calls().empty());
    EXPECT_FALSE(Bridge().loginCallback);
    EXPECT_FALSE(Bridge().failCallback);
    engine::host::ScriptedHost::Send("SDKLoginSuccess", kResult);
    engine::host::ScriptedHost::Send("SDKLoginFail", "x");
    Step();
    EXPECT_EQ(0, counts.success);
    EXPECT_EQ(0, counts.failure);
}

// An advertisement as the host reports it, message by message; IsShowingAd
// after each, and whether the caller heard a result.
struct AdCase {
    const char* what;
    // Runs parallel to showingAfter: entry i there is what IsShowing must return after message i,
    // so both lists need the same length.
    std::vector<const char*> messages;
    std::vector<bool> showingAfter;
    // Empty means the callback must not have run at all, which differs from false, where it ran
    // and reported an unwatched advertisement.
    std::optional<bool> result;
};

TEST_F(BridgeTest, AnAdvertisementHoldsTheReloadTimeUntilItsResultAndRunsItsCallbackOnce) {
    const float constant = static_cast<float>(ConstDataModel::Instance().GetInt(1049));
    // The loop compares against this constant once a result is in, so the setting has to start
    // from it.
    ASSERT_FLOAT_EQ(constant, setting_->reloadTime);
    const std::vector<AdCase> cases{
        {"watched", {"OpenAdCallback", "CloseAdCallback", "ShowAdCallbackSuccess", "ShowAdCallbackSuccess"},
         {true, false, false, false}, true},
        {"closed early", {"OpenAdCallback", "CloseAdCallback", "ShowAdCallbackFailed", "ShowAdCallbackSuccess"},
         {true, false, false, false}, false},
        {"failed to show", {"ShowAdCallbackFailed"}, {false}, false},
        {"no result yet", {"OpenAdCallback"}, {true}, std::nullopt},
    };
    // Take "closed early": opening gives showing true, closing gives false, the failure runs the
    // callback once with false, and the success after it changes nothing, so heard stays 1.
    for (const AdCase& c : cases) {
        int heard = 0;
        std::optional<bool> result;
        Ads().ShowAd([&](bool watched) {
            ++heard;
            result = watched;
            EXPECT_FLOAT_EQ(300.0f, setting_->reloadTime) << "put back after the caller's callback";
        });
        EXPECT_FLOAT_EQ(300.0f, setting_->reloadTime) << c.what;
        EXPECT_EQ(1u, host_->CallsOf("showAd").size()) << c.what;
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            engine::host::ScriptedHost::Send(c.messages[i]);
            Step();
            EXPECT_EQ(c.showingAfter[i], Ads().IsShowing()) << c.what << " after " << c.messages[i];
        }
        EXPECT_EQ(c.result, result) << c.what;
        EXPECT_EQ(c.result ? 1 : 0, heard) << c.what;
        EXPECT_FLOAT_EQ(c.result ? constant : 300.0f, setting_->reloadTime) << c.what;
        // Each case expects exactly one showAd call, so the record is emptied between them, and
        // the close message leaves no advertisement showing for the next case.
        host_->ClearCalls();
        engine::host::ScriptedHost::Send("CloseAdCallback");
        Step();
    }
}

TEST_F(BridgeTest, AnAdvertisementIsReadyOnlyWithAnAllowanceAndALoadedOne) {
    struct Case {
        int allowance;
        bool loaded;
        bool ready;
    };
    int allowance = 0;
    // The hook reads allowance by reference, so each case below changes the answer without
    // installing again.
    BridgeGame::Install({{}, {}, {}, [&allowance] { return allowance; }});
    // Neither half is enough alone: a loaded advertisement with allowance 0 is not ready, nor is
    // allowance 1 with nothing loaded. Only 3 with a loaded one is.
    for (const Case& c : std::vector<Case>{{0, true, false}, {0, false, false}, {1, false, false}, {3, true, true}}) {
        allowance = c.allowance;
        host_->Answer("isAdReady", c.loaded);
        EXPECT_EQ(c.ready, Ads().IsReady()) << c.allowance << " " << c.loaded;
    }
}

}  // namespace
}  // namespace bridgetest
