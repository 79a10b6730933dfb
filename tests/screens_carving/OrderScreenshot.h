#pragma once
// The order fixture drawn by the window renderer (SDL's dummy driver, no
// display), parameterised over the three languages: pictures are written
// under the build folder ("screenshots/<suite>/") for a look, and the words a player
// must see are checked inside their boxes.
#include <filesystem>
#include <string>

#include "OrderTest.h"
#include "Screenshots.h"
#include "engine/render/SdlWindowRenderer.h"

namespace ordertest {

class OrderScreenshot : public OrderTest, public ::testing::WithParamInterface<int> {
public:
    static std::string LanguageCaseName(const ::testing::TestParamInfo<int>& info) {
        return screenshots::LanguageCaseName(info);
    }

protected:
    void SetUp() override {
        std::string error;
        if (!shots_.Start(error)) GTEST_SKIP() << error;
        OrderTest::SetUp();
        if (HasFatalFailure()) return;
        window = shots_.Open(*app_, error);
        ASSERT_TRUE(window) << error;
        screenshots::AddAtlases();
        SetLanguage(GetParam());
    }

    void TearDown() override {
        OrderTest::TearDown();
        shots_.Stop();
    }

    std::filesystem::path Save(const std::string& name) { return shots_.Save(name, GetParam()); }
    // Pixels of a text's ink against the colour of its box's corner.
    int InkIn(engine::GameObject* object) { return shots_.InkIn(object); }

    engine::SdlWindowRenderer* window = nullptr;

private:
    screenshots::ScreenshotWindow shots_;
};

}  // namespace ordertest
