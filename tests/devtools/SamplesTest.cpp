/*
 * Drives the sample panels and the reactive demo component with queued input and simulated time,
 * and judges them largely by the lines they log. Input is queued first and handled during the next
 * Step, so the helpers pair the two. Typing a letter starts a demo, and later clicks, keys or
 * moves feed it. The download tests also wait on real time, because the answer comes from another
 * thread. The panel tests press buttons directly and follow which panels are open, hidden or gone.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "devtools/DevtoolsTest.h"
#include "devtools/samples/SamplePanels.h"
#include "devtools/samples/TestReactive.h"
#include "devtools/samples/UITestReactive.h"
#include "devtools/samples/reactive/FrameStreams.h"
#include "engine/base/LogSink.h"
#include "engine/input/InputSystem.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"

namespace {

using engine::InputEvent;

class SampleTest : public devtoolstest::DevtoolsTest {
protected:
    // Takes the samples' own assets as root in place of the test fixtures, which the base class
    // would use by default.
    SampleTest() : DevtoolsTest(devtoolstest::SampleAssets()) {}

    void Queue(const InputEvent& event) { engine::InputSystem::Current().Queue(event); }
    void Type(const std::string& text) {
        Queue(InputEvent::Typed(text));
        Step();
    }
    // Press and release each get a frame of their own. Simulated time is not advanced, so two
    // clicks in a row fall close together.
    void Click() {
        Queue(InputEvent::Down({10, 10}));
        Step();
        Queue(InputEvent::Up({10, 10}));
        Step();
    }
    void Wait(double seconds) {
        // The small margin absorbs rounding: eight steps of 0.05 can add up to slightly less than
        // 0.4, and without it a ninth frame would run.
        for (double t = 0; t < seconds - 1e-9; t += 0.05) {
            Advance(0.05);
            Step();
        }
    }
};

class TestReactiveTest : public SampleTest {
protected:
    void SetUp() override {
        SampleTest::SetUp();
        sample = engine::GameObject::Create("Sample")->AddComponent<TestReactive>();
        Step();
    }
    TestReactive* sample = nullptr;
};

TEST_F(TestReactiveTest, OpensItsPanelAndRoutesTheStreamLog) {
    // The test opens no panel itself, so finding one shows that the sample opened it on its first
    // frame.
    ASSERT_NE(UIMgr::GetPanel<UITestReactive>(), nullptr);
    engine::LogCapture log;
    Type("f");
    EXPECT_TRUE(log.Contains("[L Log] sample"));
    EXPECT_TRUE(log.Contains("()"));
}

TEST_F(TestReactiveTest, DoublePressesAreCountedOnceTheyPause) {
    engine::LogCapture log;
    Type("a");
    Click();
    Click();
    // Long enough without a click for the sample to close the series. It then logs one line for
    // the check and one with the count, here 2.
    Wait(0.4);
    EXPECT_EQ(log.Count("在检测"), 1u);
    EXPECT_TRUE(log.Contains("按下次数2"));

    log.Clear();
    Click();
    Wait(0.4);
    // A single click still logs the check, but no count follows, since it is not a double press.
    EXPECT_EQ(log.Count("在检测"), 1u);
    EXPECT_FALSE(log.Contains("按下次数"));
}

TEST_F(TestReactiveTest, TypingADemoAgainRestartsItWithOneSubscription) {
    engine::LogCapture log;
    Type("a");
    Type("a");
    EXPECT_EQ(sample->CurrentDemo(), "a");
    Click();
    Wait(0.4);
    // Had the first run's subscription survived, the click would log this line twice.
    EXPECT_EQ(log.Count("在检测"), 1u) << "the first run's subscription was ended";

    // Space ends the running demo: no subscription is left, and the click that follows logs
    // nothing.
    Queue(InputEvent::PressKey(engine::KeyCode::Space));
    Step();
    EXPECT_EQ(sample->SubscriptionCount(), 0u);
    log.Clear();
    Click();
    Wait(0.4);
    EXPECT_FALSE(log.Contains("在检测"));
}

TEST_F(TestReactiveTest, ValueCollectionAndPositionDemos) {
    engine::LogCapture log;
    Type("d");
    // Press and release go into separate frames so that the second round is a new press.
    for (int flip = 0; flip < 2; ++flip) {
        Queue(InputEvent::PressKey(engine::KeyCode::T));
        Step();
        Queue(InputEvent::ReleaseKey(engine::KeyCode::T));
        Step();
    }
    // Two presses make two change lines, so neither the releases nor the start of the demo adds
    // one.
    EXPECT_EQ(log.Count("值改变"), 2u);

    log.Clear();
    Type("g");
    // The full list is compared, which fixes the order: the typed letter, then each change
    // followed by the new count.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"g", "add 1", "count 1", "remove 1", "count 0"}));

    log.Clear();
    Type("h");
    sample->transform()->SetPosition({1, 2, 3});
    // The second frame sees the same position again, and the counts below expect it to be logged
    // just once.
    Step();
    Step();
    EXPECT_EQ(log.Count("(0, 0, 0)"), 1u);
    EXPECT_EQ(log.Count("(1, 2, 3)"), 1u);
}

TEST_F(TestReactiveTest, FailedPictureDownloadIsLogged) {
    // Nothing normally listens on port 1 of the local machine, so the connection is refused.
    sample->pictureUrl = "http://127.0.0.1:1/sample.png";
    engine::LogCapture log;
    Type("s");
    // The refusal comes back from the HTTP worker thread; give it real time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Frames keep running while the test waits, and the deadline turns a missing message into a
    // failure instead of an endless loop.
    while (!log.Contains("请求错误") && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Step();
    }
    EXPECT_TRUE(log.Contains("请求错误"));
}

TEST_F(TestReactiveTest, DownloadedPictureIsShownInThePanel) {
    // The signature and header of a 3 x 2 PNG: all the sample reads of it.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0, 3, 0, 0, 0, 2, 8, 2, 0, 0, 0};
    // The size is passed explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    const std::string png(reinterpret_cast<const char*>(header), sizeof header);
    httplib::Server server;
    // The handler runs on the server's thread and refers to png, which is declared earlier and so
    // outlives the server.
    server.Get("/sample.png", [&png](const httplib::Request&, httplib::Response& response) {
        response.set_content(png, "image/png");
    });
    server.set_keep_alive_max_count(1);  // stop at once rather than wait out an idle connection
    // The system picks a free port, so parallel runs do not collide; the address below is built
    // from it.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    // Listening blocks until stop is called, hence a thread of its own. The loop after it waits
    // about a second at most for the server to come up.
    std::thread serving([&server] { server.listen_after_bind(); });
    for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));

    sample->pictureUrl = "http://127.0.0.1:" + std::to_string(port) + "/sample.png";
    engine::RawImage* image = UIMgr::GetPanel<UITestReactive>()->image.Get();
    ASSERT_NE(image, nullptr);
    Type("s");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!image->texture() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Step();
    }
    // Stop and join come before the next fatal assertion, since that would leave the function, and
    // destroying a thread that is still joinable ends the process.
    server.stop();
    serving.join();
    ASSERT_NE(image->texture(), nullptr);
    EXPECT_EQ(image->texture()->width, 3);
    EXPECT_EQ(image->texture()->height, 2);
}

class UITestReactiveTest : public SampleTest {};

TEST_F(UITestReactiveTest, ButtonInputAndToggleAreWired) {
    auto* panel = UIMgr::OpenPanel<UITestReactive>(UILevel::Level1);
    ASSERT_NE(panel, nullptr);
    engine::Button* button = panel->button.Get();
    engine::InputField* input = panel->input.Get();
    engine::Text* echo = panel->text.Get();
    engine::Toggle* toggle = panel->toggle.Get();
    ASSERT_TRUE(button && input && echo && toggle);
    engine::LogCapture log;
    // Calls the button directly, without queued input or a frame.
    button->Press();
    EXPECT_TRUE(log.Contains("按下按钮"));

    input->SetText("hello");
    EXPECT_EQ(echo->text(), "hello");
    input->SetText("");
    EXPECT_EQ(echo->text(), "hello") << "empty values are not copied";

    EXPECT_TRUE(button->interactable());
    // The toggle decides whether the button can be used, in both directions.
    toggle->SetIsOn(false);
    EXPECT_FALSE(button->interactable());
    toggle->SetIsOn(true);
    EXPECT_TRUE(button->interactable());

    UIMgr::ClosePanel<UITestReactive>();
    Step();
}

class MenuSampleTest : public SampleTest {};

TEST_F(MenuSampleTest, MenuSectionsGameAndBack) {
    auto* menu = UIMgr::OpenPanel<UIMenuPanel>(UILevel::Level1, nullptr, {}, "Resources/UIMenuPanel");
    ASSERT_NE(menu, nullptr);
    engine::Image* background = menu->background.Get();
    ASSERT_NE(background, nullptr);
    // Recorded before the event, so the colour found afterwards must come from the event.
    EXPECT_EQ(background->color(), engine::Color::White());
    engine::LogCapture log;
    KEventSystem::SendEvent(UIMenuPanel::kMenuEvent);
    EXPECT_TRUE(log.Contains("Process"));
    EXPECT_TRUE(log.Contains("UIMenuPanel:Process EventId 3001"));
    // "#00FFFFFF" reads as RRGGBBAA: no red, full green, blue and alpha.
    EXPECT_EQ(background->color(), engine::Color(0, 1, 1, 1));

    menu->playButton->Press();
    EXPECT_TRUE(log.Contains("on btn play clicked"));
    auto* sections = UIMgr::GetPanel<UISectionPanel>();
    ASSERT_NE(sections, nullptr);
    // Play hides the menu and does not close it, so the pointer stays usable and the last check
    // can expect it back.
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    engine::Transform* list = sections->transform()->Find("Sections");
    ASSERT_NE(list, nullptr);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list->gameObject()->childCount(); ++i) {
        engine::GameObject* child = list->gameObject()->child(i);
        // Inactive children are skipped, so just the entries a user can see are compared.
        if (child->activeSelf()) names.push_back(child->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Section1", "Section2", "Section3", "Section4"}));

    list->Find("Section3")->gameObject()->GetComponent<engine::Button>()->Press();
    auto* game = UIMgr::GetPanel<UIGamePanel>();
    ASSERT_NE(game, nullptr);
    // The third button must hand its own number on: the game panel holds 3 and shows it in its
    // title, while the section panel is hidden.
    EXPECT_EQ(game->Section(), 3);
    engine::Text* title = game->title.Get();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Section3");
    EXPECT_FALSE(sections->gameObject()->activeSelf());

    // The section panel was merely hidden, so opening it has to bring back the same object; the
    // old pointer is used from here on.
    UIMgr::OpenPanel<UISectionPanel>(UILevel::Level1, nullptr, {}, "Resources/UISectionPanel");
    sections->settingButton->Press();
    auto* settings = UIMgr::GetPanel<UISettingPanel>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->gameObject()->activeSelf());
    settings->closeButton->Press();
    // The closed panel is looked up only after a further frame, and then it must be gone.
    Step();
    EXPECT_EQ(UIMgr::GetPanel<UISettingPanel>(), nullptr);

    // Back closes the section panel for good, unlike the hiding above, and shows the menu again.
    sections->backButton->Press();
    Step();
    EXPECT_EQ(UIMgr::GetPanel<UISectionPanel>(), nullptr);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
}

}  // namespace
