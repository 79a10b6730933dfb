#pragma once
// A fresh application per test drawn by a real window renderer under SDL's
// "dummy" video driver, so every frame can be read back pixel by pixel
// without a display. Tests skip only when SDL cannot start at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/Screen.h"
#include "engine/render/SdlSession.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine::testing {

inline std::string RenderFixtureRoot() { return std::string(WOODCARVER_SOURCE_DIR) + "/tests/engine/render/fixtures"; }

struct PixelBox {
    int left = 0;
    int bottom = 0;
    int right = 0;  // exclusive
    int top = 0;    // exclusive
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Never a real window on a developer's desktop, and the same pixels everywhere.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        session_ = SdlSession::Acquire(error);
        if (!session_) GTEST_SKIP() << "SDL cannot start even its dummy video driver: " << error;
        RegisterUiComponents();
    }

    void TearDown() override {
        app.reset();
        session_.reset();
        Screen::SetResolution(Resolution{});
    }

    // An application drawn by a window of the given size.
    void OpenWindow(int width, int height) {
        app.reset();
        ApplicationSettings settings;
        settings.resourceRoot = RenderFixtureRoot();
        app = std::make_unique<Application>(std::move(settings));
        SdlWindowOptions options;
        options.width = width;
        options.height = height;
        auto made = std::make_unique<SdlWindowRenderer>(options);
        ASSERT_TRUE(made->Open()) << made->error();
        made->Attach(*app);
        window = made.get();
        app->SetRenderer(std::move(made));
    }

    // An overlay canvas 750 units wide, as the game's scaler makes it.
    Canvas* MakeCanvas() {
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        root->SetLayer(5);
        root->AddComponent<CanvasScaler>();
        auto* canvas = root->AddComponent<Canvas>();
        root->AddComponent<GraphicRaycaster>();
        return canvas;
    }

    template <class T = Image>
    T* MakeRect(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
        auto* rt = static_cast<RectTransform*>(object->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return object->AddComponent<T>();
    }

    // Pixels of the screen covered by a centred rectangle of canvas units (750 wide).
    static PixelBox CanvasBox(Vector2 position, Vector2 size) {
        const float scale = static_cast<float>(Screen::Width()) / 750.0f;
        const float cx = static_cast<float>(Screen::Width()) * 0.5f + position.x * scale;
        const float cy = static_cast<float>(Screen::Height()) * 0.5f + position.y * scale;
        return {static_cast<int>(std::lround(cx - size.x * 0.5f * scale)), static_cast<int>(std::lround(cy - size.y * 0.5f * scale)),
                static_cast<int>(std::lround(cx + size.x * 0.5f * scale)), static_cast<int>(std::lround(cy + size.y * 0.5f * scale))};
    }

    static int Count(const FrameImage& frame, const PixelBox& box, const std::function<bool(Rgba)>& match) {
        int count = 0;
        for (int y = box.bottom; y < box.top; ++y) {
            for (int x = box.left; x < box.right; ++x) count += match(frame.At(x, y)) ? 1 : 0;
        }
        return count;
    }

    static bool IsBackground(Rgba p) { return p.r < 8 && p.g < 8 && p.b < 8; }
    static bool Lit(Rgba p) { return p.r + p.g + p.b > 3 * 64; }

    // Puts an SDL event in the queue the renderer's input pump reads at the next frame.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    std::unique_ptr<Application> app;
    SdlWindowRenderer* window = nullptr;

private:
    std::shared_ptr<SdlSession> session_;
};

}  // namespace engine::testing
