#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OnlineTest.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "framework/events/KEventSystem.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"
#include "framework/restart/RestartRequest.h"
#include "online/server/ServerLoadingPanel.h"

namespace onlinetest {
namespace {

class RestartTest : public OnlineTest {
protected:
    // The game manager's teardown, asked for from inside the answer: the
    // scenes go (the server client with them), then the bus and the canvas root.
    void AskRestart() {
        RestartRequest::Ask([this] {
            trace_.push_back("teardown");
            FrameworkHooks::SetIsDestroy([] { return true; });
            app_->sceneManager().UnloadAllScenes();
            KEventSystem::UnInit();
            KUIManager::UnInit();
        });
    }

    std::vector<std::string> trace_;
};

// A server answer whose handler restarts the game: the handler and the
// request's routine run to their end on a whole game, and the server client,
// the waiting overlay and the canvas root go at the frame's safe point.
TEST_F(RestartTest, AnAnswerThatRestartsTheGameFinishesBeforeTheTeardown) {
    StartServer();
    const int uid = SignInGuest();
    ASSERT_NE(UIMgr::OpenPanel<ServerLoadingPanel>(UILevel::AlwayTop), nullptr);
    const engine::Ref<ServerLoadingPanel> overlay(UIMgr::GetPanel<ServerLoadingPanel>());
    bool answered = false;
    Server().Send(R"({"uid":)" + std::to_string(Server().UID) + R"(,"imei":")" + GameSetting::IMEI() + R"("})",
                  "reqTime", [&](const std::string& text) {
                      answered = true;
                      EXPECT_FALSE(text.empty());
                      UIMgr::HidePanel<ServerLoadingPanel>();
                      AskRestart();
                      // Still standing: the teardown waits for the safe point.
                      EXPECT_TRUE(server_);
                      EXPECT_TRUE(overlay);
                      trace_.push_back("answer handled by " + std::to_string(server_->UID));
                  });
    ASSERT_TRUE(Pump([&] { return answered; }));
    EXPECT_EQ(trace_, (std::vector<std::string>{"answer handled by " + std::to_string(uid), "teardown"}));
    EXPECT_FALSE(server_);
    EXPECT_EQ(ServerManager::Instance(), nullptr);
    EXPECT_FALSE(overlay);
    EXPECT_EQ(KUIManager::Existing(), nullptr);

    // The new main scene's server client goes on with the key the process kept.
    FrameworkHooks::Reset();
    ASSERT_TRUE(ServerManager::cipher);
    engine::GameObject* main = engine::GameObject::Create("Main");
    main->AddComponent<GameSetting>()->HOST = "http://127.0.0.1:" + std::to_string(port_) + "/";
    server_ = main->AddComponent<ServerManager>();
    app_->Step();
    std::string again;
    Server().Send(R"({"uid":0,"imei":")" + GameSetting::IMEI() + R"("})", "reqTime",
                  [&again](const std::string& text) { again = text.empty() ? "empty" : text; });
    ASSERT_TRUE(Pump([&again] { return !again.empty(); }));
    EXPECT_NE(again, "retry");
    EXPECT_NE(again, "empty");
}

}  // namespace
}  // namespace onlinetest
