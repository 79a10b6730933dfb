/*
 * Checks the component that fits the game to the device: it stores the display size, sets a 750
 * wide render size and the frame rate, and builds the device report. The fixture feeds it a
 * display through one hook and records the requested render size through another. An Application
 * has to exist before Wake() adds the component. Adding it runs the first part of the setup at
 * once, while the reload time only changes with the first Step().
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "core/CoreTestSupport.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/GameSetting.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/Device.h"
#include "engine/io/PreferenceStore.h"
#include "engine/json/JsonValue.h"

namespace {

class GameSettingTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        application_ = std::make_unique<engine::Application>();
        // Reads display_ at each call, so a test can change the display later without setting the
        // hook again.
        PlatformHooks::displayResolution = [this] { return display_; };
        PlatformHooks::setRenderResolution = [this](int width, int height) { rendered_ = {width, height}; };
    }

    void TearDown() override {
        // The application goes first, while the base fixture's environment is still up for
        // whatever its objects do on destruction.
        application_.reset();
        CoreTest::TearDown();
    }

    // The returned pointer belongs to the game object and is valid only as long as that object
    // lives.
    GameSetting* Wake() { return engine::GameObject::Create("GameSetting")->AddComponent<GameSetting>(); }

    std::unique_ptr<engine::Application> application_;
    engine::Resolution display_{1080, 1920, 60};
    // Empty until a render size is requested. Tests reset it to prove that a later step made a new
    // request.
    std::optional<std::pair<int, int>> rendered_;
};

}  // namespace

TEST_F(GameSettingTest, TheFirstStartMeasuresTheDisplayAndRendersAt750Wide) {
    GameSetting* setting = Wake();
    EXPECT_EQ(GameSetting::Instance(), setting);
    EXPECT_EQ(GameInnerSetting::Instance().screenWidth, 1080);
    EXPECT_EQ(GameInnerSetting::Instance().screenHeight, 1920);
    // The height keeps the display's shape: 750 * 1920 / 1080 = 1333.3, cut to 1333.
    EXPECT_EQ(rendered_, (std::pair<int, int>{750, 1333}));
    EXPECT_EQ(setting->scaleWidth, 750);
    EXPECT_EQ(setting->scaleHeight, 1333);
    EXPECT_EQ(application_->targetFrameRate(), 30);
    EXPECT_NE(setting->Version, "1.0");
    EXPECT_EQ(setting->HOST.back(), '/');
}

TEST_F(GameSettingTest, ALaterStartKeepsTheStoredSize) {
    // A size that is already stored is kept, although the display reports 1080 x 1920. In the test
    // above the size was still 0, so it was measured.
    GameInnerSetting::Instance().ScreenWidth(720);
    GameInnerSetting::Instance().ScreenHeight(1280);
    Wake();
    EXPECT_EQ(GameInnerSetting::Instance().screenWidth, 720);
    EXPECT_EQ(GameInnerSetting::Instance().screenHeight, 1280);
    // The stored and the displayed size both have the shape 9:16, so 750 wide gives 1333 for
    // either.
    EXPECT_EQ(rendered_, (std::pair<int, int>{750, 1333}));
}

TEST_F(GameSettingTest, RenderHeightsFollowTheAspectRoundedDown) {
    // The fraction is dropped, not rounded: 750 * 3200 / 1440 = 1666.7 gives 1666, and the
    // landscape 750 * 1080 / 1920 = 421.9 gives 421. The display 750 wide keeps its exact height.
    const std::pair<engine::Resolution, int> cases[] = {
        {{1080, 1920, 60}, 1333}, {{1440, 3200, 60}, 1666}, {{750, 1334, 60}, 1334}, {{1536, 2048, 60}, 1000},
        {{1920, 1080, 60}, 421},
    };
    GameSetting* setting = Wake();
    for (const auto& [display, height] : cases) {
        display_ = display;
        setting->SetResolution();
        EXPECT_EQ(setting->scaleHeight, height) << display.width << " x " << display.height;
        EXPECT_EQ(rendered_, (std::pair<int, int>{750, height}));
    }
}

TEST_F(GameSettingTest, ADisplayWithoutASizeIsNotApplied) {
    GameSetting* setting = Wake();
    // A zero width would make the aspect a division by zero, and a zero height would ask for an
    // image without rows. Each is tried alone.
    for (const engine::Resolution display : {engine::Resolution{0, 1920, 60}, engine::Resolution{1080, 0, 60}}) {
        // Wake() has already requested a size, so it is cleared to make a new request visible.
        rendered_.reset();
        display_ = display;
        engine::LogCapture log;
        setting->SetResolution();
        EXPECT_FALSE(rendered_);
        // Still the size from Wake(), as a refused display changes neither field.
        EXPECT_EQ(setting->scaleWidth, 750);
        EXPECT_EQ(setting->scaleHeight, 1333);
        EXPECT_TRUE(log.Contains("the render size is left as it was"));
    }
}

TEST_F(GameSettingTest, AStartTakesTheReloadTimeFromTheConstants) {
    GameSetting* setting = Wake();
    // Adding the component leaves the built-in 360. The table value replaces it during the first
    // Step().
    EXPECT_FLOAT_EQ(setting->reloadTime, 360.0f);
    application_->Step();
    EXPECT_FLOAT_EQ(setting->reloadTime, 600.0f);
}

TEST_F(GameSettingTest, TheBackgroundRunsAtOneFrameASecond) {
    Wake();
    application_->Step();
    application_->SetPaused(true);
    EXPECT_EQ(application_->targetFrameRate(), 1);
    // Cleared while paused, so that the size checked below must come from resuming.
    rendered_.reset();
    // The display changes in the background, as it may on a real device. Resuming has to measure
    // it again: 750 * 3200 / 1440 gives 1666.
    display_ = {1440, 3200, 60};
    application_->SetPaused(false);
    EXPECT_EQ(application_->targetFrameRate(), 30);
    EXPECT_EQ(rendered_, (std::pair<int, int>{750, 1666}));
}

TEST_F(GameSettingTest, ChannelAndApplicationId) {
    // Set before Wake(), because channelType is already filled when the component has been added.
    PlatformHooks::getChannel = [] { return 4; };
    PlatformHooks::channelName = [](int channel) { return channel == 4 ? std::string("Huawei") : std::string("?"); };
    GameSetting* setting = Wake();
    EXPECT_EQ(setting->channelType, 4);
    EXPECT_EQ(setting->AppUUID(), engine::Device::PlatformName() + "_Huawei_" + setting->Version);
    EXPECT_EQ(GameSetting::IMEI(), engine::Device::UniqueIdentifier());
}

TEST_F(GameSettingTest, TheDeviceReport) {
    // Larger than a signed 32-bit integer can hold, so an id narrowed on its way into the report
    // would show up as another number.
    PlatformHooks::playerId = [] { return std::int64_t{4200000001}; };
    PlatformHooks::loginTypeName = [](int type) { return type == 3 ? std::string("WeChat") : std::string("?"); };
    engine::PreferenceStore::Default().SetString("nickName", "Tarrow fan");
    engine::PreferenceStore::Default().SetInt("loginType", 3);
    GameSetting* setting = Wake();

    const auto report = engine::json::Parse(setting->GetDeviceMetadata());
    ASSERT_TRUE(report);
    std::vector<std::string> keys;
    // Collects the keys in the order of the report. The checks on the first and last key rely on
    // the JSON object keeping insertion order rather than sorting its keys.
    for (auto it = report->begin(); it != report->end(); ++it) keys.push_back(it.key());
    ASSERT_EQ(keys.size(), 38u);
    EXPECT_EQ(keys.front(), "uid");
    EXPECT_EQ(keys[1], "nickname");
    EXPECT_EQ(keys.back(), "BatteryLevelInPercent");
    EXPECT_EQ(report->at("uid"), 4200000001);
    EXPECT_EQ(report->at("nickname"), "Tarrow fan");
    EXPECT_EQ(report->at("logintype"), "WeChat");
    EXPECT_EQ(report->at("imei"), GameSetting::IMEI());
    EXPECT_EQ(report->at("ResolutionWidth"), "1080");
    // Booleans are written as capitalised words, not as JSON booleans.
    EXPECT_EQ(report->at("IsEditor"), "False");
    EXPECT_EQ(report->at("TargetFrameRate"), "30");
    EXPECT_TRUE(report->at("QualityLevel").is_null());
    // Whoever reads the report gets text even for numbers such as the width. Only uid, a number,
    // and QualityLevel, a null, are exceptions.
    for (auto it = report->begin(); it != report->end(); ++it) {
        if (it.key() != "uid" && it.key() != "QualityLevel") {
            EXPECT_TRUE(it->is_string()) << it.key();
        }
    }

    std::string opened;
    PlatformHooks::openFeedback = [&](const std::string& text) { opened = text; };
    setting->OpenFeedback();
    EXPECT_EQ(engine::json::Parse(opened)->at("uid"), 4200000001);
}

TEST_F(GameSettingTest, TheInstanceGoesWithItsObject) {
    GameSetting* setting = Wake();
    ASSERT_EQ(GameSetting::Instance(), setting);
    // The object is destroyed within this call, so setting dangles from here on and only the
    // static Instance() may be asked.
    application_->DestroyImmediate(setting->gameObject());
    EXPECT_EQ(GameSetting::Instance(), nullptr);
}
