#pragma once
// A fresh application per test with the UI components registered, a screen
// of a chosen size and helpers to build a canvas, place rectangles and play
// pointer input through the real event system.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Screen.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine::testing {

inline std::string UiFixtureRoot() { return std::string(WOODCARVER_SOURCE_DIR) + "/tests/engine/ui/fixtures"; }

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tolerance = 0.01f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        SetScreen(750, 1334);
        ApplicationSettings settings;
        settings.resourceRoot = UiFixtureRoot();
        app = std::make_unique<Application>(std::move(settings));
    }
    void TearDown() override {
        app.reset();
        Screen::SetResolution(Resolution{});
    }

    static void SetScreen(int width, int height) { Screen::SetResolution(Resolution{width, height, 60}); }

    // An overlay canvas (screen pixels are world units) scaled to 750 units wide.
    Canvas* MakeCanvas(const std::string& name = "Canvas") {
        GameObject* root = GameObject::CreateWith<RectTransform>(name);
        root->SetLayer(5);
        root->AddComponent<CanvasScaler>();
        auto* canvas = root->AddComponent<Canvas>();
        root->AddComponent<GraphicRaycaster>();
        return canvas;
    }

    // A centred rectangle of the given size at an anchored position under parent.
    template <class T = Image>
    T* MakeRect(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
        auto* rt = static_cast<RectTransform*>(object->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return object->AddComponent<T>();
    }

    InputSystem& input() { return InputSystem::For(*app); }
    // Plays a script and steps until it has run out (plus one frame to settle).
    void Play(InputScript script) {
        input().Play(std::move(script));
        while (input().IsScriptPlaying()) app->Step();
        app->Step();
    }
    void Tap(Vector2 screenPoint) { Play(InputScript().Tap(screenPoint)); }

    std::unique_ptr<Application> app;
};

}  // namespace engine::testing
