/*
 * Runs the desktop host end to end: sign-ins go from a scripted dialog through the bridge and the
 * identity provider to a real game server, and advertisements, payments, toasts and web pages end
 * in messages or calls that a test can read. Dialog answers are queued on the shared
 * ScriptedDialogs before the call that uses them. Replies arrive only while frames are stepped, so
 * the helpers pump the application until one comes. A second fixture listens under the bridge's
 * name and records the raw messages in order.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <thread>

#include "BridgeTest.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostMessages.h"
#include "engine/io/UrlOpener.h"
#include "engine/net/HttpClient.h"
#include "framework/message/MessageTips.h"
#include "online/bridge/BridgeSetup.h"
#include "online/server/TransportSettings.h"
#include "server/core/GameServer.h"

namespace bridgetest {
namespace {

using engine::host::ScriptedDialogs;
using engine::host::SignInCredentials;

// The desktop host over a real game server on loopback, its dialogs answered
// from a script.
class DesktopHostTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        settings_.address = "127.0.0.1";
        // Port 0 lets the system choose a free one. The client's HOST can therefore be set only
        // after Start, from the port actually bound.
        settings_.port = 0;
        settings_.databasePath = dir_ / "game.db";
        settings_.sqliteSynchronous = "NORMAL";
        // Nonce and signing secret are taken from the client's own settings, so that both sides
        // agree on them.
        settings_.keyRequestNonce = std::string(TransportSettings::KeyRequestNonce());
        settings_.signingSecret = std::string(TransportSettings::SigningSecret());
        settings_.identitySecret = "identity secret of the bridge tests";
        settings_.switches = server::DefaultSwitches();
        settings_.workerThreads = 4;
        settings_.rules.tablesFolder = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets/Data/Table";
        std::string error;
        gameServer_ = server::MakeSqliteGameServer(settings_, error);
        ASSERT_TRUE(gameServer_) << error;
        ASSERT_TRUE(gameServer_->Start(error)) << error;
        setting_->HOST = "http://127.0.0.1:" + std::to_string(gameServer_->Port()) + "/";
        dialogs_ = std::make_shared<ScriptedDialogs>();
        InstallDesktopHost(dialogs_);
        // SetHandler returns the handler it replaces, which TearDown puts back. The new one
        // captures the fixture, so it must not stay installed after the test.
        previousOpener_ = engine::UrlOpener::SetHandler([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
    }

    void TearDown() override {
        engine::UrlOpener::SetHandler(std::move(previousOpener_));
        // Must come before the base tear-down: stopping pumps frames, which needs the application,
        // and the database lies in the folder that the base removes.
        StopServer();
        BridgeTest::TearDown();
    }

    void StopServer() {
        // A test may stop the server itself; the call from TearDown then has nothing left to do.
        if (!gameServer_) return;
        // Idle keep-alive connections would hold the stopping server.
        for (int i = 0; i < 4; ++i) {
            engine::HttpRequest request;
            request.url = setting_->HOST + "setting";
            // Asks for the connection to be closed after the answer. The loop makes four such
            // requests, as many as the server has worker threads.
            request.keepAlive = false;
            auto exchange = engine::HttpClient::Instance().Send(std::move(request));
            Pump([&exchange] { return exchange->IsDone(); });
        }
        gameServer_->Stop();
        gameServer_.reset();
    }

    // Signs in through the host's dialog; the native result, or nothing after a failure.
    std::optional<nlohmann::json> HostSignIn(int kind, std::optional<SignInCredentials> credentials) {
        // Queued before the login call, because the host takes its dialog's answer from this list.
        // An empty optional stands for a cancelled dialog.
        dialogs_->signIns.push_back(std::move(credentials));
        std::optional<std::string> result;
        bool failed = false;
        auto success = [&result](const std::string& text) { result = text; };
        auto failure = [&failed] { failed = true; };
        if (kind == 0) Bridge().LoginWeChat(success, failure);
        if (kind == 1) Bridge().LoginQQ(success, failure);
        // Kinds 2 to 5 start nothing here, so a test passing one would wait until Pump gives up.
        if (kind > 5) Bridge().LoginChannel(kind, success, failure);
        EXPECT_TRUE(Pump([&] { return result || failed; })) << "no sign-in message";
        if (!result) return std::nullopt;
        return nlohmann::json::parse(*result);
    }

    // "channelAuth" as the sign-in screen sends it for a native result.
    nlohmann::json ChannelAuth(const nlohmann::json& native) {
        // The token's place depends on the kind: WeChat sends it as the code, QQ as the open id,
        // and the channels pass on both fields together with the real-name state and age.
        const int kind = native["logintype"];
        std::optional<std::string> answer;
        auto done = [&answer](const std::string& text) { answer = text; };
        const std::string openid = native["openid"];
        const std::string code = native["code"];
        if (kind == 0) {
            Server().ChannelAuthLogin(0, "", code, "", "", done);
        } else if (kind == 1) {
            Server().ChannelAuthLogin(1, openid, "", "", "", done);
        } else {
            Server().ChannelAuthLogin(kind, openid, code, native["id_verify_state"].get<int>(), native["age"].get<int>(),
                                      "", "", "", done);
        }
        EXPECT_TRUE(Pump([&answer] { return answer.has_value(); })) << "no channelAuth answer";
        // If no answer came, an empty object is returned, so a caller's lookup of "errcode" with
        // the default -1 fails its check and does not pass as 0. Parsing is told not to throw on
        // malformed text.
        return nlohmann::json::parse(answer.value_or("{}"), nullptr, false);
    }

    server::ServerSettings settings_;
    std::unique_ptr<server::GameServer> gameServer_;
    std::shared_ptr<ScriptedDialogs> dialogs_;
    engine::UrlOpener::Handler previousOpener_;
    std::vector<std::string> opened_;
};

TEST_F(DesktopHostTest, ASocialSignInGoesThroughTheIdentityProviderAndTheServerChecksItsToken) {
    const auto native = HostSignIn(1, SignInCredentials{"Carver", "oak-and-ash"});
    ASSERT_TRUE(native);
    EXPECT_EQ(1, (*native)["logintype"]);
    EXPECT_EQ("Carver", (*native)["nick_name"]);
    const nlohmann::json first = ChannelAuth(*native);
    ASSERT_EQ(0, first.value("errcode", -1)) << first.dump();
    EXPECT_EQ((*native)["openid"], first["openid"]) << "the open id the next start replays";

    // The same name and password are the same player; another password another one.
    const auto again = HostSignIn(1, SignInCredentials{"Carver", "oak-and-ash"});
    ASSERT_TRUE(again);
    // The same name with the same password must lead to the same player, and with another password
    // to a different one: the identity depends on both.
    EXPECT_EQ(first["uid"], ChannelAuth(*again)["uid"]);
    const auto other = HostSignIn(1, SignInCredentials{"Carver", "birch-and-elm"});
    ASSERT_TRUE(other);
    EXPECT_NE(first["uid"], ChannelAuth(*other)["uid"]);

    // A token the provider did not sign is refused.
    nlohmann::json forged = *native;
    // Keeps the first 40 characters of the genuine token and puts 64 zeros after them, so the
    // beginning still looks right and only the check on the rest can refuse it.
    forged["openid"] = std::string(forged["openid"]).substr(0, 40) + std::string(64, '0');
    EXPECT_EQ(7, ChannelAuth(forged).value("errcode", -1));

    // Neither the password typed into the dialog nor the token made from it may appear in the log.
    EXPECT_FALSE(log_.Contains("oak-and-ash"));
    EXPECT_FALSE(log_.Contains(std::string((*native)["openid"])));
}

TEST_F(DesktopHostTest, WeChatAndChannelSignInsCarryTheTokenAsTheirCode) {
    const auto wechat = HostSignIn(0, SignInCredentials{"Weaver", "wool-and-flax"});
    ASSERT_TRUE(wechat);
    const nlohmann::json answer = ChannelAuth(*wechat);
    ASSERT_EQ(0, answer.value("errcode", -1)) << answer.dump();
    // The replay at the next start sends the answered open id alone.
    std::optional<std::string> replay;
    // With the code left empty, the open id from the first answer must be enough to find the same
    // player.
    Server().ChannelAuthLogin(0, answer["openid"], "", "", "", [&replay](const std::string& t) { replay = t; });
    ASSERT_TRUE(Pump([&replay] { return replay.has_value(); }));
    EXPECT_EQ(answer["uid"], nlohmann::json::parse(*replay)["uid"]);

    // Kind 9 goes through LoginChannel, unlike the WeChat and QQ calls.
    const auto channel = HostSignIn(9, SignInCredentials{"Miller", "grain-and-stone"});
    ASSERT_TRUE(channel);
    EXPECT_EQ(0, (*channel)["id_verify_state"]) << "the desktop verifies nobody's real name";
    EXPECT_EQ(0, ChannelAuth(*channel).value("errcode", -1));
}

TEST_F(DesktopHostTest, ACancelledOrRefusedSignInIsAFailure) {
    EXPECT_FALSE(HostSignIn(1, std::nullopt)) << "cancelled";
    EXPECT_FALSE(HostSignIn(1, SignInCredentials{"Carver", "short"})) << "password too short";
    EXPECT_FALSE(HostSignIn(1, SignInCredentials{"", "long enough"})) << "no name";
    StopServer();
    // The name and password are good here, so the stopped server is the only cause of failure
    // left.
    EXPECT_FALSE(HostSignIn(1, SignInCredentials{"Carver", "oak-and-ash"})) << "no server";
}

TEST_F(DesktopHostTest, AProviderAnswerWithoutATokenIsAFailure) {
    httplib::Server provider;
    // One request per connection, so that no idle connection keeps the provider busy when it is
    // stopped.
    provider.set_keep_alive_max_count(1);
    // The handler reads this on the listener's thread. It is changed only between sign-ins, when
    // the previous one has already ended.
    std::string body;
    provider.Post("/identityToken", [&body](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/json");
    });
    // Bound before the thread starts, so the port is known for the host's settings below.
    const int port = provider.bind_to_any_port("127.0.0.1");
    std::thread listener([&provider] { provider.listen_after_bind(); });
    while (!provider.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine::host::DesktopHostSettings hostSettings;
    hostSettings.identityAddress = "http://127.0.0.1:" + std::to_string(port) + "/identityToken";
    // Replaces the host installed by SetUp but keeps the same dialogs, so HostSignIn works
    // unchanged against this provider.
    engine::host::HostMessages::Install(
        std::make_shared<engine::host::DesktopHost>(hostSettings, engine::host::DesktopHost::Wiring{dialogs_, {}, {}}));
    // Each answer breaks one expectation: a result given as text, a token that is a number, no
    // token, an array, no JSON at all, and a refusal whose message is not text.
    for (const char* answer : {R"({"result": "0", "token": "t"})", R"({"result": 0, "token": 7})", R"({"result": 0})",
                               "[0]", "not json", R"({"result": 1, "msg": 5})"}) {
        body = answer;
        EXPECT_FALSE(HostSignIn(1, SignInCredentials{"Carver", "oak-and-ash"})) << answer;
    }
    // A nick name of the wrong type is replaced by an empty one and does not spoil the sign-in,
    // since result and token are good.
    body = R"({"result": 0, "token": "t", "nick_name": ["not", "a", "text"]})";
    const auto accepted = HostSignIn(1, SignInCredentials{"Carver", "oak-and-ash"});
    ASSERT_TRUE(accepted) << "the token is what counts";
    EXPECT_EQ("", (*accepted)["nick_name"]);
    // Stopping makes the listening call return, and only then can the thread be joined.
    provider.stop();
    listener.join();
}

// Every message the desktop host sends, in order, to a stand-in for the bridge.
class DesktopHostMessagesTest : public DesktopHostTest {
protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        // Registers under the object name the bridge normally answers to and keeps each message as
        // a pair of name and argument.
        key_ = engine::host::HostMessages::Receive(engine::host::HostMessages::kBridgeObject,
                                                   [this](const std::string& m, const std::string& a) {
                                                       heard_.emplace_back(m, a);
                                                   });
    }
    engine::host::HostActivity& Host() { return *engine::host::HostMessages::Current(); }
    std::vector<std::pair<std::string, std::string>> Heard() {
        // Messages are delivered while frames run, so two are stepped before the list is read.
        Step(2);
        auto heard = std::move(heard_);
        // A moved-from vector has no guaranteed content. Clearing it makes the next call return
        // only what has arrived since.
        heard_.clear();
        return heard;
    }

    int key_ = 0;
    std::vector<std::pair<std::string, std::string>> heard_;
};

using Messages = std::vector<std::pair<std::string, std::string>>;

TEST_F(DesktopHostMessagesTest, TheAdvertisementOpensClosesThenReportsItsEnd) {
    EXPECT_TRUE(Host().CallBool("isAdReady", {}));
    // One entry is used per advertisement: the first is watched to its end, the second is not.
    // Opening and closing are reported either way, and only the last message differs.
    dialogs_->advertisements = {true, false};
    Host().Call("showAd", {});
    EXPECT_EQ((Messages{{"OpenAdCallback", ""}, {"CloseAdCallback", ""}, {"ShowAdCallbackSuccess", ""}}), Heard());
    Host().Call("showAd", {});
    EXPECT_EQ((Messages{{"OpenAdCallback", ""}, {"CloseAdCallback", ""}, {"ShowAdCallbackFailed", ""}}), Heard());
    // The length in seconds that the host asked the dialog to show.
    EXPECT_FLOAT_EQ(5.0f, dialogs_->lastAdvertisementSeconds);
}

TEST_F(DesktopHostMessagesTest, APaymentAnswersWithItsMethodsResultMessage) {
    struct Case {
        int method;
        engine::host::PurchaseChoice choice;
        Messages expected;
    };
    using Choice = engine::host::PurchaseChoice;
    // Without a provider key the host answers without telling the game server.
    const std::string order = R"({"tran_id": "T-77", "order_info": "x"})";
    // The codes are not uniform. WeChat reports a cancelled payment as -2 and a failed one as -1,
    // while VIVO has them the other way round. Bilibili returns the order's tran_id, Alipay sends
    // the same message for both bad endings, and method 12 ends in PayCancel even when the player
    // buys.
    const std::vector<Case> cases{
        {1, Choice::Buy, {{"WechatOrderPayCB", "0"}}},
        {1, Choice::Cancel, {{"WechatOrderPayCB", "-2"}}},
        {1, Choice::Fail, {{"WechatOrderPayCB", "-1"}}},
        {5, Choice::Buy, {{"OPPOOrderPayCB", "0"}}},
        {6, Choice::Cancel, {{"VIVOOrderPayCB", "-1"}}},
        {6, Choice::Fail, {{"VIVOOrderPayCB", "-2"}}},
        {8, Choice::Buy, {{"BilibiliOrderPayCB", "T-77"}}},
        {4, Choice::Cancel, {{"HuaweiOrderPayCB", "-1"}}},
        {0, Choice::Cancel, {{"AlipayOrderPayFailCB", ""}}},
        {0, Choice::Fail, {{"AlipayOrderPayFailCB", ""}}},
        {12, Choice::Buy, {{"PayCancel", ""}}},
    };
    for (const Case& c : cases) {
        dialogs_->purchases = {c.choice};
        Host().Call("pay", {c.method, order});
        // Heard empties the list, so each row is compared with its own messages only, and an extra
        // message fails it as well.
        EXPECT_EQ(c.expected, Heard()) << c.method << " choice " << static_cast<int>(c.choice);
    }
    dialogs_->purchases = {Choice::Buy};
    // Alipay's success carries JSON and not a code, so it is checked apart from the table: the
    // order number A-9 must come back inside the nested response.
    Host().Call("pay", {0, std::string(R"({"out_trade_no": "A-9"})")});
    const Messages alipay = Heard();
    ASSERT_EQ(1u, alipay.size());
    EXPECT_EQ("AlipayOrderPaySuccessCB", alipay[0].first);
    EXPECT_EQ("A-9", nlohmann::json::parse(alipay[0].second)["alipay_trade_app_pay_response"]["out_trade_no"]);
}

TEST_F(DesktopHostMessagesTest, ExitLeavesTheQuitBoxToTheGame) {
    // The host only passes the request on; the single message leaves the question to the player,
    // and the decision, with the game.
    Host().Call("Exit", {});
    EXPECT_EQ((Messages{{"OnDefaultExitConfirm", ""}}), Heard());
}

TEST_F(DesktopHostMessagesTest, ToastsGoToTheGamesToastQueueAndPagesToTheBrowser) {
    Host().Call("showInToast", {std::string("取消支付")});
    ASSERT_NE(nullptr, MessageTips::MessageTipsInstance());
    // The toast is looked for among the waiting ones, which shows that the host handed it to the
    // game's own queue.
    const auto& waiting = MessageTips::MessageTipsInstance()->Waiting();
    EXPECT_TRUE(std::find(waiting.begin(), waiting.end(), "取消支付") != waiting.end());

    Host().Call("OpenTapTapForum", {std::string("190741")});
    // The host builds the page's address from the app id it is given, and the handler installed in
    // SetUp records it without starting a browser.
    EXPECT_EQ((std::vector<std::string>{"https://www.taptap.cn/app/190741"}), opened_);
    Host().Call("Feedback", {std::string("{\"uid\": 1}")});
    EXPECT_EQ(1u, opened_.size()) << "no support address: nothing opened";
    EXPECT_EQ(0, Host().CallInt("GetChannel", {}));
    EXPECT_FALSE(Host().CallBool("GetFeedbackRedPoint", {}));
}

// Needs no fixture, because the check is a static function of the address text.
TEST(DesktopHostAddresses, OnlyWebAddressesOpen) {
    struct Case {
        const char* address;
        bool web;
    };
    // A port and a path are accepted after http or https. Refused are other schemes, anything in
    // front of the scheme, a missing host and a space inside the address.
    for (const Case& c : std::vector<Case>{{"https://example.org/a", true},
                                           {"http://127.0.0.1:8090/notice_cn.html", true},
                                           {"file:///etc/passwd", false},
                                           {"javascript:alert(1)", false},
                                           {"-https://x", false},
                                           {"https://", false},
                                           {"https://a b", false},
                                           {"ftp://x", false}}) {
        EXPECT_EQ(c.web, engine::host::DesktopHost::IsWebAddress(c.address)) << c.address;
    }
}

}  // namespace
}  // namespace bridgetest
