/*
 * Checks the bridge between game and host in both directions, against the scripted host that the
 * fixture installs. Outgoing commands are compared with the host's record of method names and
 * arguments, while queries get answers prepared beforehand. Messages coming from the host are
 * taken up in a later Step, so those tests step before they check. Removing the host with
 * Install(nullptr) is a case of its own. Payment is followed from the order request to the host
 * call, and back through the result handler.
 */
#include <gtest/gtest.h>

#include "BridgeTest.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/host/HostMessages.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Device.h"
#include "framework/message/MessageBox.h"

namespace bridgetest {
namespace {

using engine::host::HostArgs;

// One row pairs a bridge call with the one host call it must cause. The label is printed with a
// failure, since all rows share the same assertions.
struct CommandCase {
    const char* what;
    std::function<void(AndroidController&)> call;
    const char* method;
    HostArgs args;
};

TEST_F(BridgeTest, EveryCommandCallsItsHostMethodWithItsArguments) {
    // The listing is static and is read by OpenTapTapForum, whose row below expects exactly this
    // text as its argument.
    AndroidController::forumListing = "190741";
    // Logins share one host method and differ by number: WeChat sends 0, QQ sends 1, and
    // LoginChannel passes its own argument on, here 6. OnPayOrder sends the method and the order
    // text, but not the "T-1" between them.
    const std::vector<CommandCase> cases{
        {"SDKInit", [](AndroidController& b) { b.SDKInit(); }, "Init", {}},
        {"LoginWeChat", [](AndroidController& b) { b.LoginWeChat({}, {}); }, "login", {0}},
        {"LoginQQ", [](AndroidController& b) { b.LoginQQ({}, {}); }, "login", {1}},
        {"LoginChannel", [](AndroidController& b) { b.LoginChannel(6, {}, {}); }, "login", {6}},
        {"logined", [](AndroidController& b) { b.logined("{\"uid\": 7}"); }, "logined", {std::string("{\"uid\": 7}")}},
        {"LoginOut", [](AndroidController& b) { b.LoginOut(); }, "LoginOut", {}},
        {"ShowInToast", [](AndroidController& b) { b.ShowInToast("支付错误"); }, "showInToast", {std::string("支付错误")}},
        {"ShowAd", [](AndroidController& b) { b.ShowAd({}); }, "showAd", {}},
        {"JumpNotificationSettingIfNeed", [](AndroidController& b) { b.JumpNotificationSettingIfNeed(); },
         "jumpToNotificationSettingIfNeed", {}},
        {"OpenTapTapForum", [](AndroidController& b) { b.OpenTapTapForum(); }, "OpenTapTapForum", {std::string("190741")}},
        {"OpenFeedback", [](AndroidController& b) { b.OpenFeedback("{}"); }, "Feedback", {std::string("{}")}},
        {"UpdateFeedbackCount", [](AndroidController& b) { b.UpdateFeedbackCount(); }, "UpdateFeedbackCount", {}},
        {"OnPayOrder", [](AndroidController& b) { b.OnPayOrder(1, "T-1", "order text"); }, "pay",
         {1, std::string("order text")}},
    };
    for (const CommandCase& c : cases) {
        // Emptying the record for each row makes index 0 below the call of this row and not of an
        // earlier one.
        host_->ClearCalls();
        c.call(Bridge());
        // Exactly one call is required, which also catches a command that calls the host twice. It
        // has to stop the test, because the next lines read element 0.
        ASSERT_EQ(1u, host_->Calls().size()) << c.what;
        EXPECT_EQ(c.method, host_->Calls()[0].method) << c.what;
        EXPECT_EQ(c.args, host_->Calls()[0].args) << c.what;
    }
    // A static value outlives the test, so it is put back for those that run later in the same
    // process.
    AndroidController::forumListing = "0";
}

TEST_F(BridgeTest, QueriesAnswerWhatTheHostSaysAndTheSettingsAskTheBridge) {
    host_->Answer("GetChannel", 5);
    host_->Answer("GetStateBarHeight", 44);
    host_->Answer("isAdReady", true);
    host_->Answer("IsAllowedNotification", true);
    host_->Answer("GetFeedbackRedPoint", true);
    EXPECT_EQ(5, Bridge().GetChannel());
    EXPECT_EQ(44, Bridge().GetStateBarHeight());
    EXPECT_TRUE(Bridge().IsAdReady());
    EXPECT_TRUE(Bridge().IsAllowedNotification());
    EXPECT_TRUE(Bridge().GetFeedbackRedPoint());
    // From here the same answers are read through the notification and settings classes, which
    // shows that they ask the bridge and keep no opinion of their own.
    EXPECT_TRUE(Notifications().IsAllowedNotification());
    EXPECT_TRUE(GameInnerSetting::Instance().userAllowNotification()) << "the system allows it";
    EXPECT_TRUE(setting_->GetFeedbackRedPoint());
    // Starts a fresh record, so that the two settings calls below are at index 0 and 1.
    host_->ClearCalls();
    setting_->UpdateFeedback();
    setting_->OpenFeedback();
    ASSERT_EQ(2u, host_->Calls().size());
    EXPECT_EQ("UpdateFeedbackCount", host_->Calls()[0].method);
    EXPECT_EQ("Feedback", host_->Calls()[1].method);
    // The report must travel as a string: std::get throws if the argument holds another type.
    const std::string& report = std::get<std::string>(host_->Calls()[1].args.at(0));
    EXPECT_NE(std::string::npos, report.find("\"channel\"")) << "the device report";
}

TEST_F(BridgeTest, TheSettingsTakeTheChannelFromTheHostWhenTheyWake) {
    host_->Answer("GetChannel", 3);
    // A second settings object is needed because the channel is read while the component is being
    // added. The answer therefore has to be prepared before AddComponent.
    engine::GameObject* other = engine::GameObject::Create("Settings");
    GameSetting* setting = other->AddComponent<GameSetting>();
    EXPECT_EQ(3, setting->channelType);
    // The channel also ends up in the identifier: 3 appears there as "_TapTap_".
    EXPECT_NE(std::string::npos, setting->AppUUID().find("_TapTap_")) << setting->AppUUID();
}

TEST_F(BridgeTest, WithoutAHostEveryCallIsSkippedAndLoggedOncePerAttempt) {
    engine::host::HostMessages::Install(nullptr);
    // Drops earlier lines so that the count below covers just the calls of this test.
    log_.Clear();
    EXPECT_EQ(0, Bridge().GetChannel());
    EXPECT_EQ(0, Bridge().GetStateBarHeight());
    EXPECT_FALSE(Bridge().IsAdReady());
    EXPECT_FALSE(Bridge().IsAllowedNotification());
    EXPECT_FALSE(Bridge().GetFeedbackRedPoint());
    Bridge().SDKInit();
    Bridge().ShowInToast("x");
    // Five queries and two commands give 5 + 2 = 7 lines, so a repeated message is not suppressed.
    // Ads().IsReady() comes after the count and is not part of it.
    EXPECT_EQ(7u, log_.Count("AndroidController: no host activity"));
    EXPECT_FALSE(Ads().IsReady());
}

TEST_F(BridgeTest, TheBackKeyAsksTheHostToConfirmQuitting) {
    auto& input = engine::InputSystem::For(*app_);
    input.Play(engine::InputScript().PressKey(engine::KeyCode::Escape));
    while (input.IsScriptPlaying()) Step();
    Step();
    ASSERT_EQ(1u, host_->CallsOf("Exit").size());

    // Only the installation is removed. The scripted host object lives on, so its record can still
    // be read afterwards.
    engine::host::HostMessages::Install(nullptr);
    input.Play(engine::InputScript().PressKey(engine::KeyCode::Escape));
    while (input.IsScriptPlaying()) Step();
    Step();
    // The record was not cleared, so the one call is still that of the first key press and the
    // second press added none.
    EXPECT_EQ(1u, host_->CallsOf("Exit").size()) << "no host, no call";
}

TEST_F(BridgeTest, TheHostsOwnExitDialogQuitsAtOnce) {
    // The argument plays no part here; the message alone requests the quit, with no box in
    // between.
    engine::host::ScriptedHost::Send("OnExitConfirm", "ignored");
    Step();
    EXPECT_TRUE(app_->IsQuitRequested());
}

TEST_F(BridgeTest, TheGamesExitBoxQuitsOnOkAndStaysOnCancel) {
    // Cancel has to come first: a quit request made by OK would still stand and spoil the check
    // that Cancel leaves the game running.
    for (const MsgBoxBtnType button : {MsgBoxBtnType::Cancel, MsgBoxBtnType::OK}) {
        engine::host::ScriptedHost::Send("OnDefaultExitConfirm");
        Step(2);
        MessageBox* box = MessageBox::MessageBoxInstance();
        ASSERT_NE(nullptr, box);
        ASSERT_TRUE(box->Current());
        EXPECT_EQ(Doc(33), box->Current()->mContentTxt);
        EXPECT_EQ(MessageBoxStyle::OKCancel, box->Current()->mStyle);
        if (button == MsgBoxBtnType::OK) {
            box->OnOKBtnClick();
        } else {
            box->OnCancelBtnClick();
        }
        Step(2);
        EXPECT_EQ(button == MsgBoxBtnType::OK, app_->IsQuitRequested());
    }
}

TEST_F(BridgeTest, AMessageReachesTheBridgeThatHoldsTheNameWhenItArrives) {
    int ran = 0;
    Bridge().ShowAd([&ran](bool) { ++ran; });
    // Send only queues the message. The receiver is looked up by name during Step, which leaves
    // room to destroy the bridge in between.
    engine::host::ScriptedHost::Send("ShowAdCallbackSuccess");
    // A restart puts a new bridge under the same name before the message arrives.
    app_->DestroyImmediate(bridge_->gameObject());
    Step();
    EXPECT_EQ(0, ran) << "the old bridge's callback went with it";
    EXPECT_TRUE(log_.Contains("nobody receives it"));

    // The new object must carry the same name, as that is how a host message finds its receiver.
    engine::GameObject* reloaded = engine::GameObject::Create(engine::host::HostMessages::kBridgeObject);
    AndroidController* fresh = reloaded->AddComponent<AndroidController>();
    fresh->ShowAd([&ran](bool) { ++ran; });
    engine::host::ScriptedHost::Send("ShowAdCallbackFailed");
    Step();
    // The callback counts success and failure alike, so 1 means that only the new bridge's
    // callback ran.
    EXPECT_EQ(1, ran);
}

TEST_F(BridgeTest, PaymentResultsGoToThePurchasesHandler) {
    std::vector<std::pair<std::string, std::string>> heard;
    // The handler receives the message name and its argument unchanged, whichever payment service
    // the message belongs to.
    AndroidController::payResultHandler = [&heard](const std::string& m, const std::string& a) { heard.emplace_back(m, a); };
    for (const char* message : {"AlipayOrderPaySuccessCB", "AlipayOrderPayFailCB", "WechatOrderPayCB",
                                "BilibiliOrderPayCB", "OPPOOrderPayCB", "HuaweiOrderPayCB", "VIVOOrderPayCB",
                                "XiaomiOrderPayCB", "MeizuOrderPayCB", "UCOrderPayCB", "PayCompleted", "PayCancel"}) {
        // Each argument is built from its message name, so a mix-up of the two would show in the
        // recorded pair.
        engine::host::ScriptedHost::Send(message, std::string("arg of ") + message);
    }
    // This thirteenth message must reach the log and not the handler, which is why twelve are
    // expected below.
    engine::host::ScriptedHost::Send("NoSuchMessage", "x");
    Step();
    ASSERT_EQ(12u, heard.size());
    EXPECT_EQ((std::pair<std::string, std::string>{"PayCancel", "arg of PayCancel"}), heard.back());
    EXPECT_TRUE(log_.Contains("unknown host message NoSuchMessage"));
}

TEST_F(BridgeTest, AHostPaymentOrdersFirstThenPaysExceptForMyCardAndPayPal) {
    std::vector<std::pair<int, std::string>> ordered;
    // This requester calls done before it returns, so each ReqPayOrder below has run its whole
    // course when the next one starts.
    AndroidController::orderRequester = [&ordered](int method, const std::string& product,
                                                   std::function<void(const std::string&, const std::string&)> done) {
        ordered.emplace_back(method, product);
        done("T-" + std::to_string(method), "order-" + std::to_string(method));
    };
    // All four methods place an order, but only 1 and 5 go on to the host's pay call. Methods 2
    // and 3 end with the order.
    for (const int method : {1, 2, 3, 5}) Bridge().ReqPayOrder(method, "wood_60");
    ASSERT_EQ(4u, ordered.size());
    const auto pays = host_->CallsOf("pay");
    ASSERT_EQ(2u, pays.size());
    EXPECT_EQ((HostArgs{1, std::string("order-1")}), pays[0].args);
    EXPECT_EQ((HostArgs{5, std::string("order-5")}), pays[1].args);
    // Each order overwrites the transaction id, so the one left is that of method 5, the last in
    // the loop.
    EXPECT_EQ("T-5", Bridge().tran_id_temp);
    EXPECT_FLOAT_EQ(300.0f, setting_->reloadTime);

    engine::Device::SetReachability(engine::NetworkReachability::NotReachable);
    Bridge().ReqPayOrder(1, "wood_60");
    // The count stays at four because the network is checked before the requester is called.
    EXPECT_EQ(4u, ordered.size()) << "no network: no order";
}

}  // namespace
}  // namespace bridgetest
