// The window's events reach the engine: mouse and touch become pointers (a
// press and release is a tap a button hears), keys and typed text arrive,
// resizing resizes the screen, closing quits, and focus changes are the
// application going to the background and back.
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/render/SdlKeyMap.h"
#include "engine/ui/controls/Button.h"
#include "RenderTestSupport.h"

namespace engine::testing {
namespace {

// Feeds hand-made SDL events through the whole input path: a test pushes an event into SDL's
// queue, an application step lets the renderer read it, and the engine's state is then checked.
// Press and release states belong to one frame, so they are checked right after the step that
// delivers the event. Events pushed before the same step are handled together, which some tests
// use for combinations. The last test needs no window and checks the coordinate mapping alone.
SDL_Event MouseButton(bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y growing downwards, unlike
// the mouse's whole pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, Uint32 windowId) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.windowID = windowId;
    return event;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

class InputTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base class only leaves its own SetUp, so this one must stop by itself
        // before it opens a window.
        if (IsSkipped()) return;
        OpenWindow(375, 667);
        app->Step();  // the window's own start-up events go by
    }
    InputSystem& input() { return InputSystem::For(*app); }
};

TEST_F(InputTest, MousePressAndReleaseIsATapOnTheButtonUnderIt) {
    Canvas* canvas = MakeCanvas();
    auto* image = MakeRect("OkBtn", canvas->transform(), {0, -200}, {200, 80});
    auto* button = image->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    app->Step();

    // Window rows count down from the top; screen rows up from the bottom.
    const int x = 187;
    // The canvas is 750 units across 375 pixels, so 200 units below the middle are 100 pixels, and
    // the button covers 100 by 40 pixels there. Row 433 from the top is 667 - 433 = 234 from the
    // bottom, which lies inside it.
    const int windowY = 333 + 100;
    Push(MouseButton(true, x, windowY));
    app->Step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input().GetTouch(0).position.x, static_cast<float>(x));
    EXPECT_EQ(input().GetTouch(0).position.y, static_cast<float>(667 - windowY));
    EXPECT_TRUE(input().GetMouseButtonDown(0));

    Push(MouseButton(false, x, windowY));
    app->Step();
    EXPECT_TRUE(input().GetMouseButtonUp(0));
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
    // The click is checked one step after the release; by then the ended touch has left the list.
    app->Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(InputTest, RightButtonAndTouchCopiesOfTheMouseAreIgnored) {
    SDL_Event right = MouseButton(true, 10, 10);
    right.button.button = SDL_BUTTON_RIGHT;
    Push(right);
    SDL_Event copy = MouseButton(true, 10, 10);
    // SDL can also send a finger's touch as a mouse press marked with this id; counting it would
    // give one finger two pointers.
    copy.button.which = SDL_TOUCH_MOUSEID;
    Push(copy);
    app->Step();
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(InputTest, FingersArePointersFirstOneIsPrimary) {
    const Uint32 id = SDL_GetWindowID(window->window());
    Push(Finger(SDL_FINGERDOWN, 71, 0.5f, 0.25f, id));
    Push(Finger(SDL_FINGERDOWN, 72, 0.1f, 0.9f, id));
    app->Step();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().GetTouch(0).fingerId, 0);
    EXPECT_NEAR(input().GetTouch(0).position.x, 187.5f, 0.01f);
    // A quarter down from the top is three quarters up from the bottom: 667 * 0.75 = 500.25.
    EXPECT_NEAR(input().GetTouch(0).position.y, 667.0f * 0.75f, 0.01f);
    EXPECT_EQ(input().GetTouch(1).fingerId, 1);
    EXPECT_TRUE(input().GetMouseButtonDown(0));

    Push(Finger(SDL_FINGERUP, 71, 0.5f, 0.25f, id));
    Push(Finger(SDL_FINGERMOTION, 72, 0.2f, 0.9f, id));
    app->Step();
    EXPECT_TRUE(input().GetMouseButtonUp(0));
    // A new finger takes the free primary pointer while the other one is still down.
    Push(Finger(SDL_FINGERDOWN, 73, 0.5f, 0.5f, id));
    app->Step();
    ASSERT_EQ(input().touchCount(), 2);
    // The older finger stays first, so index 1 holds the new finger with the reused id 0: a
    // position in the list is not a finger id.
    EXPECT_EQ(input().GetTouch(1).fingerId, 0);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, KeysTheGameReadsArrive) {
    struct KeyCase {
        SDL_Keycode sdl;
        KeyCode key;
    };
    for (const KeyCase c : {KeyCase{SDLK_1, KeyCode::Alpha1}, KeyCase{SDLK_2, KeyCode::Alpha2},
                            KeyCase{SDLK_SPACE, KeyCode::Space}, KeyCase{SDLK_t, KeyCode::T},
                            KeyCase{SDLK_ESCAPE, kBackKey}}) {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = c.sdl;
        Push(down);
        app->Step();
        EXPECT_TRUE(input().GetKeyDown(c.key)) << KeyName(c.key);
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        Push(up);
        app->Step();
        EXPECT_TRUE(input().GetKeyUp(c.key)) << KeyName(c.key);
    }
}

TEST_F(InputTest, HeldKeyRepeatsAreNotNewPresses) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_SPACE;
    Push(down);
    app->Step();
    SDL_Event repeat = down;
    // SDL marks the repeats of a held key with this flag; the key stays held, but GetKeyDown must
    // not report it again.
    repeat.key.repeat = 1;
    Push(repeat);
    app->Step();
    EXPECT_FALSE(input().GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(input().GetKey(KeyCode::Space));
}

TEST_F(InputTest, TypedTextArrivesAsUtf8) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, "木a", sizeof(typed.text.text));
    Push(typed);
    app->Step();
    EXPECT_EQ(input().inputString(), "木a");
}

TEST_F(InputTest, ResizingTheWindowResizesTheScreenAndTheFrame) {
    SDL_SetWindowSize(window->window(), 500, 400);
    app->Step();
    EXPECT_EQ(Screen::Width(), 500);
    EXPECT_EQ(Screen::Height(), 400);
    const FrameImage frame = window->ReadFrame();
    EXPECT_EQ(frame.width, 500);
    EXPECT_EQ(frame.height, 400);
}

TEST_F(InputTest, ClosingTheWindowAsksToQuit) {
    for (SDL_Event event : {WindowEvent(SDL_WINDOWEVENT_CLOSE), SDL_Event{}}) {
        // The empty event of type 0 becomes the quit event here; the loop works on its own copy,
        // so it may be changed.
        if (event.type == 0) event.type = SDL_QUIT;
        // Each event needs a fresh application, as the one before has already been asked to quit.
        OpenWindow(375, 667);
        ASSERT_FALSE(app->IsQuitRequested());
        Push(event);
        app->Step();
        EXPECT_TRUE(app->IsQuitRequested()) << "event " << event.type;
    }
}

class Recorder : public Component {
public:
    // Both callbacks write to one list, so the order between them can be checked too.
    std::vector<std::string> calls;

protected:
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
};

TEST_F(InputTest, FocusChangesAreGoingToTheBackgroundAndBack) {
    auto* recorder = GameObject::Create("Recorder")->AddComponent<Recorder>();
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    app->Step();
    EXPECT_TRUE(app->isPaused());
    EXPECT_FALSE(app->isFocused());
    // Minimising while already paused adds no second pause, and regaining focus alone does not
    // resume: that waits until the window is restored as well.
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    app->Step();
    EXPECT_TRUE(app->isPaused()) << "still minimised";
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    app->Step();
    EXPECT_FALSE(app->isPaused());
    EXPECT_TRUE(app->isFocused());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"blur", "pause", "focus", "resume"}));
}

TEST(WindowMappingTest, WindowPointsMapToScreenPoints) {
    struct Case {
        const char* name;
        WindowMapping mapping;
        Vector2 window;
        Vector2 screen;
    };
    // With bars left and right, a frame 375 wide sits in 575 pixels, leaving 100 on each side, so
    // window x 100 is screen x 0. In the high-density case 375 window points span 750 pixels, so
    // (100, 100) becomes 200 across and 1334 - 200 = 1134 up.
    const Case cases[] = {
        {"same size", WindowMapping::Fit(375, 667, 375, 667, 375), {0, 0}, {0, 667}},
        {"frame twice the window", WindowMapping::Fit(750, 1334, 375, 667, 375), {100, 200}, {200, 934}},
        {"bars left and right", WindowMapping::Fit(375, 667, 575, 667, 575), {100, 667}, {0, 0}},
        {"bars above and below", WindowMapping::Fit(400, 200, 400, 400, 400), {200, 100}, {200, 200}},
        {"high-density window", WindowMapping::Fit(750, 1334, 750, 1334, 375), {100, 100}, {200, 1134}},
    };
    for (const Case& c : cases) {
        const Vector2 at = c.mapping.WindowToScreen(c.window.x, c.window.y);
        EXPECT_NEAR(at.x, c.screen.x, 0.01f) << c.name;
        EXPECT_NEAR(at.y, c.screen.y, 0.01f) << c.name;
    }
}

}  // namespace
}  // namespace engine::testing
