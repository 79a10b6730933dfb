#pragma once
// The order fixture drawn by the window renderer (SDL's dummy driver, no
// display), parameterised over the three languages: pictures are written
// under the build folder ("screenshots/") for a look, and the words a player
// must see are checked inside their boxes.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "OrderTest.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/render/SdlSession.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/manager/KUIManager.h"

namespace ordertest {

class OrderScreenshot : public OrderTest, public ::testing::WithParamInterface<int> {
public:
    static std::string LanguageCaseName(const ::testing::TestParamInfo<int>& info) {
        static const char* const kNames[] = {"English", "SimplifiedChinese", "TraditionalChinese"};
        return kNames[info.param];
    }


protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        session_ = engine::SdlSession::Acquire(error);
        if (!session_) GTEST_SKIP() << "SDL cannot start even its dummy video driver: " << error;
        OrderTest::SetUp();
        if (HasFatalFailure()) return;
        engine::SdlWindowOptions options;
        options.width = 750;
        options.height = 1334;
        options.hidden = true;
        window = engine::InstallSdlWindow(*app_, options);
        ASSERT_TRUE(window) << "the offscreen window did not open";
        ASSERT_TRUE(window->fonts()) << window->fontError();
        engine::GameObject* atlases = engine::GameObject::Create("Atlases");
        atlases->AddComponent<AtlasManager>();
        engine::DontDestroyOnLoad(atlases);
        SetLanguage(GetParam());
    }

    void TearDown() override {
        OrderTest::TearDown();
        session_.reset();
    }

    static std::string LanguageName() {
        static const char* names[] = {"en", "zh_cn", "zh_hk"};
        return names[GetParam()];
    }

    std::filesystem::path Save(const std::string& name) {
        const auto folder = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        const auto file = folder / (name + "_" + LanguageName() + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file)) << file;
        return file;
    }

    // Pixels of a text's ink against the colour of its box's corner.
    int InkIn(engine::GameObject* object) {
        const engine::FrameImage frame = window->ReadFrame();
        EXPECT_FALSE(frame.empty());
        if (frame.empty()) return 0;
        auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
        const auto corners = rect->GetWorldCorners();
        const engine::Camera* camera = KUIManager::Instance()->UICamera();
        const engine::Vector2 low = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
        const engine::Vector2 high = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
        const int left = static_cast<int>(low.x);
        const int bottom = static_cast<int>(low.y);
        const engine::Rgba paper = frame.At(left + 1, bottom + 1);
        int count = 0;
        for (int y = bottom; y < static_cast<int>(high.y); ++y) {
            for (int x = left; x < static_cast<int>(high.x); ++x) {
                const engine::Rgba p = frame.At(x, y);
                count += std::abs(p.r - paper.r) + std::abs(p.g - paper.g) + std::abs(p.b - paper.b) > 200 ? 1 : 0;
            }
        }
        return count;
    }

    engine::SdlWindowRenderer* window = nullptr;

private:
    std::shared_ptr<engine::SdlSession> session_;
};

}  // namespace ordertest
