// The boot of the whole game against the real server: a first run, a
// returning player, refused sign-ins, the server away at each step and a
// long stay in the background.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "BootTest.h"
#include "core/game/GameManager.h"
#include "core/scenes/ScenesManager.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/GameSetting.h"
#include "core/settings/LanguageType.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SystemLanguage.h"
#include "framework/message/MessageBox.h"
#include "online/boot/BootScreens.h"
#include "online/server/ServerManager.h"
#include "server/storage/SqliteStorage.h"

namespace boottest {
namespace {

// Numbers handed to Doc(), so that the tests compare a message with the game's own text and
// survive a rewording of it.
constexpr int kNetworkErrorDoc = 71;
constexpr int kShortCredentialsDoc = 72;
constexpr int kWrongPasswordDoc = 75;
constexpr int kUnverifiedSignInDoc = 87;

bool Has(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test starts with a running server but no booted game, so the test itself chooses when to
// boot and what to prepare before that.
class BootFlowTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        StartServer();
    }

    // A first run that signs in as the guest and starts.
    int FirstRunAsGuest() {
        // EXPECT is used because gtest's ASSERT macros return without a value and so can't stand
        // in a function that returns int. A failure here is recorded, but the helper carries on.
        EXPECT_TRUE(BootToButtons()) << "no sign-in buttons";
        Tap(Boot_().GuestButton);
        EXPECT_TRUE(WaitStarted()) << "the game did not start";
        // Gives 0 when there is no ServerManager. A successful guest sign-in is expected to have
        // an id above 0, as the first test checks.
        return ServerManager::Instance() ? ServerManager::Instance()->UID : 0;
    }
    std::vector<std::string> ServerSlots(int uid) {
        // Opens the server's own database instead of asking the client, so the tests see what was
        // really stored. The storage object is closed again when the function returns.
        server::SqliteStorage storage(settings_.databasePath, "NORMAL");
        const auto slots = storage.LoadSlots(uid);
        return std::vector<std::string>(slots.begin(), slots.end());
    }
    engine::PreferenceStore& Preferences() { return engine::PreferenceStore::Default(); }
};

TEST_F(BootFlowTest, AFirstRunShowsTheSloganSignsInAsGuestAndPlaysTheOpeningIntoTheHouse) {
    ASSERT_TRUE(BootToButtons());
    EXPECT_TRUE(GameInnerSetting::Instance().sloganShowed());
    EXPECT_EQ(static_cast<int>(LanguageType::ZH_CN), GameInnerSetting::Instance().Language())
        << "the first start speaks simplified Chinese whatever the system's language";
    EXPECT_EQ(Doc(66), Boot_().loginTipsText->text());

    // The guest button, tapped where it stands on the screen.
    engine::InputSystem::For(*app_).Play(engine::InputScript().Tap({375, 627}).Wait(2));
    ASSERT_TRUE(WaitStarted());

    const int uid = ServerManager::Instance()->UID;
    EXPECT_GT(uid, 0);
    // The fallback -1 is no stored kind, so a missing entry can't pass for a real one. 2 is the
    // kind kept for a guest.
    EXPECT_EQ(2, Preferences().GetInt("loginType", -1));
    EXPECT_EQ(2, Preferences().GetInt("lastloginType", -1));
    EXPECT_EQ("Guest login", Preferences().GetString("nickName"));
    // The fallback differs from the expected empty text, so this tells a stored empty name from
    // one that was never written.
    EXPECT_EQ("", Preferences().GetString("Username", "unset"));
    EXPECT_FALSE(log_.Contains(ServerManager::GuestSecret())) << "the guest secret was logged";
    EXPECT_TRUE(log_.Contains("\"had_data\": 0")) << "the report to the host";

    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game && game->GameInfo);
    EXPECT_TRUE(game->IsNewGuide);
    // Compares the whole list, so an extra panel or another order at this moment fails too. It has
    // to come before the Pump below, during which further panels open.
    EXPECT_EQ((std::vector<std::string>{"GuidePanel", "ResToolPanel"}), opened_);
    ASSERT_TRUE(Pump([this] { return Has(opened_, "MainPanel"); })) << "the opening never led into the house";
    EXPECT_FALSE(Has(opened_, "OutSidePanel"));
    // The record reaches the server some time after the panel opens, so the database is read again
    // on each try until the text appears.
    EXPECT_TRUE(Pump([&] { return ServerSlots(uid)[0].find("\"OMState\"") != std::string::npos; }))
        << "the new state record on the server";
}

TEST_F(BootFlowTest, AReturningPlayerReplaysTheSignInAndEntersTheFrontYardWithTheSameRecord) {
    const int uid = FirstRunAsGuest();
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game && game->GameInfo);
    game->GameInfo->tutoialList = {1};
    // A level that the second boot can only get from the saved record, which is what the check for
    // 4 below relies on.
    game->GameInfo->Level = 4;
    bool saved = false;
    // The callback writes to a local by reference, so the test must wait for it before going on. A
    // refused save leaves the flag false, and the Pump below then fails instead of the boot
    // reading an old record.
    game->SaveGameInfo([&saved](bool ok) { saved = ok; });
    ASSERT_TRUE(Pump([&saved] { return saved; }));

    Boot();
    ASSERT_TRUE(WaitStarted());
    // The stored sign-in was replayed, so the player never had to choose a button. The equal id
    // below shows that it led to the same account and not to a new guest.
    EXPECT_FALSE(ButtonsShown());
    EXPECT_EQ(uid, ServerManager::Instance()->UID);
    ASSERT_TRUE(GameManager::Instance()->GameInfo);
    EXPECT_EQ(4, GameManager::Instance()->GameInfo->Level);
    ASSERT_TRUE(Pump([this] { return Has(opened_, "OutSidePanel"); }));
    EXPECT_FALSE(GameManager::Instance()->IsNewGuide);
}

TEST_F(BootFlowTest, AnAccountSendsTheTypedPasswordOnceAndReplaysItFromTheCredentialStore) {
    ASSERT_TRUE(BootToButtons());
    Tap(Boot_().AccountButton);
    Boot_().username->SetText("carver01");
    Boot_().password->SetText("chisel99");
    Tap(Boot_().LoginButton);
    ASSERT_TRUE(WaitStarted());
    const int uid = ServerManager::Instance()->UID;
    EXPECT_EQ("carver01", Preferences().GetString("nickName"));
    // A missing entry turns into an empty text, which fails the comparison instead of throwing.
    EXPECT_EQ("chisel99", engine::CredentialStore::Default().Get("Password").value_or(""));
    EXPECT_FALSE(log_.Contains("chisel99")) << "the password was logged";
    // Walks everything written under the user folder, so a file added later is covered without
    // changing this test. The credential file is the one place where the password may stand.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_ / "user")) {
        if (entry.path().filename() == "credentials.json") continue;
        EXPECT_EQ(std::string::npos, ReadFile(entry.path()).find("chisel99")) << entry.path();
    }

    Boot();
    ASSERT_TRUE(WaitStarted()) << "the replay with the stored password";
    EXPECT_EQ(uid, ServerManager::Instance()->UID);
}

// A refused sign-in shows its message, brings the buttons back and keeps
// the stored details as they were.
struct RefusalCase {
    // Shown by SCOPED_TRACE in a failure, to tell which pass of the loop went wrong.
    const char* name;
    std::function<void()> prepare;  // after a first run, before the next boot
    int doc;
};

TEST_F(BootFlowTest, RefusedReplaysShowTheirMessageAndTheButtons) {
    const std::vector<RefusalCase> cases{
        {"another guest secret", [] { engine::CredentialStore::Default().Set("GuestSecret", "not the secret of this guest"); },
         kWrongPasswordDoc},
        {"a stored identity nobody signed",
         [] {
             // The guest's first run stored kind 2. Switching to kind 1 with an invented identity
             // makes the next boot replay something the server never issued.
             engine::PreferenceStore::Default().SetInt("loginType", 1);
             engine::PreferenceStore::Default().SetString("openid", "forged");
         },
         kUnverifiedSignInDoc},
    };
    FirstRunAsGuest();
    // All cases share one first run, so the end of each pass has to set the kind and the identity
    // back for the next.
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Read after prepare() because a case may change the kind itself: the first leaves it at
        // 2, the second sets it to 1. The check after the refusal compares with this value.
        const int storedKind = Preferences().GetInt("loginType", -1);
        Boot();
        ASSERT_TRUE(Pump([this] { return !BootMessage().empty(); }));
        EXPECT_EQ(Doc(c.doc), BootMessage());
        EXPECT_TRUE(ButtonsShown());
        EXPECT_NE(UIRoot::kStarted, Boot_().LoginState);
        EXPECT_EQ(storedKind, Preferences().GetInt("loginType", -1)) << "a refusal keeps the stored details";
        // Back to a guest that may sign in.
        Preferences().SetInt("loginType", 2);
        Preferences().SetString("openid", "");
    }
}

TEST_F(BootFlowTest, AccountFieldsUnderSixCharactersSendNothing) {
    ASSERT_TRUE(BootToButtons());
    Tap(Boot_().AccountButton);
    // Five characters, one below the limit, next to a password of eight, so the name alone causes
    // the refusal.
    Boot_().username->SetText("carve");
    Boot_().password->SetText("chisel99");
    Tap(Boot_().LoginButton);
    EXPECT_EQ(Doc(kShortCredentialsDoc), BootMessage());
    EXPECT_TRUE(Boot_().LoginButton->interactable());
    // Gives a request sent by mistake time to show an effect before the state and the stored kind
    // are checked.
    app_->StepFrames(30);
    EXPECT_EQ(0, Boot_().LoginState);
    EXPECT_EQ(-1, Preferences().GetInt("loginType", -1));
}

TEST_F(BootFlowTest, SwitchesThatFailAreAskedForAgainWhenTheBoxCloses) {
    // The same port is used for the boot without a server and for the server started later, so the
    // address the game already holds becomes reachable again.
    const int port = port_;
    StopServer();
    Boot("http://127.0.0.1:" + std::to_string(port) + "/");
    ASSERT_TRUE(Pump([this] { return !BootMessage().empty(); }));
    EXPECT_EQ(Doc(kNetworkErrorDoc), BootMessage());
    EXPECT_FALSE(ButtonsShown()) << "nothing to sign in to before the switches";

    // Has to be set before StartServer, or the new server might listen on a port that the waiting
    // game doesn't ask.
    settings_.port = port;
    StartServer();
    Tap(Boot_().messagebox->OKBtn);
    ASSERT_TRUE(Pump([this] { return ButtonsShown(); }));
    EXPECT_TRUE(BootMessage().empty());
}

TEST_F(BootFlowTest, ASignInWhileTheServerIsAwayBringsTheButtonsBack) {
    ASSERT_TRUE(BootToButtons());
    // Stopped only once the buttons are there, so the switches have already arrived and the
    // failure hits the sign-in itself.
    StopServer();
    Tap(Boot_().GuestButton);
    // Checked straight after the tap, before Pump lets the failure arrive and bring the buttons
    // back.
    EXPECT_FALSE(ButtonsShown()) << "the buttons hide while the sign-in waits";
    ASSERT_TRUE(Pump([this] { return !BootMessage().empty(); }));
    EXPECT_EQ(Doc(kNetworkErrorDoc), BootMessage());
    EXPECT_TRUE(ButtonsShown());
    // A sign-in that never succeeded must not leave a kind behind, or the next boot would try to
    // replay it.
    EXPECT_EQ(-1, Preferences().GetInt("loginType", -1));
}

TEST_F(BootFlowTest, ANetworkErrorInTheGameOffersABoxWhoseOkRestartsTheGame) {
    FirstRunAsGuest();
    // What the first screen does: it shows its place, which ends the boot phase.
    ScenesManager::Instance()->SetSceneActive(0, true);
    // Kept for comparing addresses and never dereferenced, since the restart replaces the object
    // it points to.
    const UIRoot* first = UIRoot::Instance();
    // Nothing is expected to listen on port 1, so the next request fails while the real server
    // keeps running. Only the running game's setting changes, and the restarted game can sign in
    // again at the end.
    GameSetting::Instance()->HOST = "http://127.0.0.1:1/";
    ServerManager::Instance()->ReqTime();
    ASSERT_TRUE(Pump([] { return MessageBox::IsShow(); }));
    ASSERT_TRUE(MessageBox::MessageBoxInstance()->Current());
    EXPECT_EQ(Doc(kNetworkErrorDoc), MessageBox::MessageBoxInstance()->Current()->mContentTxt);

    MessageBox::MessageBoxInstance()->OnOKBtnClick();
    // The null test covers the frames between the old root going away and the new one appearing.
    ASSERT_TRUE(Pump([first] { return UIRoot::Instance() && UIRoot::Instance() != first; })) << "no restart";
    EXPECT_EQ(1, UIRoot::Instance()->restartGame);
    ASSERT_TRUE(WaitStarted()) << "the restarted game signs in again against the settings' server";
}

TEST_F(BootFlowTest, AStayInTheBackgroundLongerThanTheReloadTimeRestartsTheGame) {
    FirstRunAsGuest();
    const UIRoot* first = UIRoot::Instance();
    const double reload = GameSetting::Instance()->reloadTime;
    ASSERT_GT(reload, 0.0);

    app_->SetPaused(true);
    // The manual clock makes the stay exact without real waiting. With a reload time of 300, this
    // stay is 300 and must not restart, while the second one is 300.002 and must.
    app_->manualClock()->Advance(reload);
    app_->SetPaused(false);
    // A few frames let a wrong restart happen before the pointer is compared.
    app_->StepFrames(3);
    EXPECT_EQ(first, UIRoot::Instance()) << "exactly the reload time does not restart";

    app_->SetPaused(true);
    app_->manualClock()->Advance(reload + 0.002);
    app_->SetPaused(false);
    ASSERT_TRUE(Pump([first] { return UIRoot::Instance() && UIRoot::Instance() != first; }));
    EXPECT_EQ(1, UIRoot::Instance()->restartGame) << "a restart skips the health advice";
    ASSERT_TRUE(WaitStarted());
}

TEST_F(BootFlowTest, AChineseSystemShowsTheHealthAdviceFirstUnlessTheStartIsARestart) {
    // Must come before Boot, as the choice to show the advice is made during the start.
    engine::SetSystemLanguageOverride(engine::SystemLanguage::ChineseSimplified);
    Boot();
    ASSERT_TRUE(Pump([this] { return Boot_().AdviceCanvasGroup->gameObject()->activeSelf(); }));
    // The advice has to be gone by the time the buttons appear, so the two waits and the check
    // after them also fix the order.
    ASSERT_TRUE(Pump([this] { return ButtonsShown(); }));
    EXPECT_FALSE(Boot_().AdviceCanvasGroup->gameObject()->activeSelf());

    // Written by hand to stand for a restart, without having to trigger one.
    Preferences().SetInt("restartGame", 1);
    Boot();
    EXPECT_EQ(0, Preferences().GetInt("restartGame", -1)) << "read once and cleared";
    // Checks after every single frame, because advice shown for just one frame would escape a
    // check at the end.
    for (int frame = 0; frame < 60; ++frame) {
        app_->Step();
        EXPECT_FALSE(Boot_().AdviceCanvasGroup->gameObject()->activeSelf());
    }
}

}  // namespace
}  // namespace boottest

namespace boottest {
namespace {

// The kinds that sign in elsewhere first: the desktop host's sign-in page
// and the server's identity provider stand in for the other apps.
struct ElsewhereCase {
    const char* name;
    // A pointer to member names the button without needing a UIRoot, so the table can be built
    // before the first boot. It is applied to the current root at the moment of the tap.
    engine::Ref<engine::Button> UIRoot::*button;
    // The loginType value expected in the preferences after the sign-in.
    int storedKind;
};

class ElsewhereSignInTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        StartServer();
    }
};

TEST_F(ElsewhereSignInTest, EachKindSignsInThroughTheHostAndIsReplayedNextTime) {
    const ElsewhereCase cases[] = {
        {"WeChat", &UIRoot::WeChatButton, 0},
        {"QQ", &UIRoot::QQButton, 1},
        {"Facebook", &UIRoot::FacebookButton, 5},
    };
    for (const ElsewhereCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each kind gets its own folder, for example user-QQ. With a shared one, the sign-in
        // stored by the previous pass would be replayed and the buttons would not appear.
        userFolder_ = std::string("user-") + c.name;
        ASSERT_TRUE(BootToButtons());
        // Queued before the tap, since a sign-in page with nothing queued counts as cancelled, as
        // the next test uses.
        dialogs_->signIns.push_back(engine::host::SignInCredentials{"woodfan", "sawdust-7"});
        Tap(Boot_().*c.button);
        ASSERT_TRUE(WaitStarted());
        const int uid = ServerManager::Instance()->UID;
        EXPECT_EQ(c.storedKind, engine::PreferenceStore::Default().GetInt("loginType", -1));
        // WeChat takes the server's nickname, the others keep the host's.
        const std::string nickname = engine::PreferenceStore::Default().GetString("nickName");
        if (c.storedKind == 0) {
            EXPECT_FALSE(nickname.empty());
        } else {
            EXPECT_EQ("woodfan", nickname);
        }
        EXPECT_FALSE(log_.Contains("sawdust-7"));
        const std::string token = engine::PreferenceStore::Default().GetString("openid");
        // An empty text is found in any log, so checking it would fail without a token having been
        // logged.
        if (!token.empty()) {
            EXPECT_FALSE(log_.Contains(token)) << "the identity token was logged";
        }

        Boot();
        ASSERT_TRUE(WaitStarted()) << "the stored identity is replayed";
        EXPECT_EQ(uid, ServerManager::Instance()->UID);
        // The first sign-in of this pass did ask the host, so this count covers the second boot
        // alone.
        EXPECT_EQ(0, dialogs_->signInsAsked) << "the replay asks the host nothing";
    }
}

TEST_F(ElsewhereSignInTest, ASignInCancelledInTheHostBringsTheButtonsBack) {
    ASSERT_TRUE(BootToButtons());
    Tap(Boot_().WeChatButton);  // nothing queued: the host's page is cancelled
    // The buttons are visible before the tap too, so waiting for them alone could end too early.
    // The count shows that the host was really asked.
    ASSERT_TRUE(Pump([this] { return dialogs_->signInsAsked == 1 && ButtonsShown(); }));
    app_->StepFrames(5);
    EXPECT_TRUE(ButtonsShown());
    EXPECT_EQ(-1, engine::PreferenceStore::Default().GetInt("loginType", -1));
    EXPECT_EQ(0, Boot_().LoginState);
}

}  // namespace
}  // namespace boottest
