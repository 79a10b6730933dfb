/*
 * Sets up the application when the main scene's component wakes and follows it through pause and
 * return. Awake() publishes the instance, takes the version and channel, records the display size
 * once and applies the render size; Start() then reads the reload time from the constants table.
 * SetResolution() runs at wake and on each return from the background, and skips the work when the
 * display already matches the size last applied. The feedback calls go out through PlatformHooks,
 * with the device report built afresh when the page is opened.
 */
#include "core/settings/GameSetting.h"

#include <cmath>

#include "core/settings/BuildSettings.h"
#include "core/settings/DeviceMetadata.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/PlatformHooks.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/TextFormat.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Time.h"
#include "engine/io/Device.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SystemLanguage.h"
#include "engine/json/RecordSerializer.h"

namespace {

// Id of the ConstData row whose integer becomes reloadTime.
constexpr int kReloadTimeConstant = 1049;
constexpr const char* kEngineVersion = "woodcarver-engine 1";

// Report fields hold text, so a switch goes out as the word "True" or "False" and not as a JSON
// boolean.
std::string Text(bool value) { return value ? "True" : "False"; }

}  // namespace

GameSetting::GameSetting() : HOST(kServerHost), PrivacyHOST(kPrivacyHost) {}

void GameSetting::Awake() {
    // The engine writes no log of its own beside the game's, so there is no
    // second logger to switch off here.
    SetFrameRate(kFrameRate);
    // The last component to wake becomes the instance.
    instance_ = this;
    Version = std::string(kAppVersion);
    // AppUUID() and the device report use this value; until it is set the channel is 0.
    channelType = PlatformHooks::GetChannel();

    GameInnerSetting& local = GameInnerSetting::Instance();
    // Measured before SetResolution() runs, because without hooks the render size is written to
    // the same engine screen the display size is read from. If either side is still 0, both are
    // measured again at the next start.
    if (local.ScreenWidth() == 0 || local.ScreenHeight() == 0) {
        const engine::Resolution display = PlatformHooks::DisplayResolution();
        local.ScreenWidth(display.width);
        local.ScreenHeight(display.height);
    }
    SetResolution();
}

// Replaces the field's 360 seconds. GetInt() gives 0 for a missing row, so reloadTime is then 0,
// not 360.
void GameSetting::Start() { reloadTime = static_cast<float>(ConstDataModel::Instance().GetInt(kReloadTimeConstant)); }

void GameSetting::OnDestroy() {
    // Clears the pointer only if it still names this component, so destroying an older one leaves
    // a newer instance in place.
    if (instance_.Get() == this) instance_ = nullptr;
}

// Drops to 1 frame per second in the background. On return the render size is checked again, as
// the display may have changed meanwhile, and the rate goes back to 30.
void GameSetting::OnApplicationPause(bool paused) {
    if (paused) {
        SetFrameRate(kBackgroundFrameRate);
        return;
    }
    SetResolution();
    SetFrameRate(kFrameRate);
}

void GameSetting::SetFrameRate(int framesPerSecond) {
    // Without a running application there is no rate to set, and the call does nothing.
    if (engine::Application* application = engine::Application::TryCurrent()) {
        application->SetTargetFrameRate(framesPerSecond);
    }
}

std::string GameSetting::AppUUID() const {
    // Uses the members as they are now: before Awake() the version part is "1.0" and the channel
    // is 0, which reads "Channel0" when no name hook is installed.
    return engine::Device::PlatformName() + "_" + PlatformHooks::ChannelName(channelType) + "_" + Version;
}

std::string GameSetting::IMEI() { return engine::Device::UniqueIdentifier(); }

void GameSetting::SetResolution() {
    const engine::Resolution display = PlatformHooks::DisplayResolution();
    // Compares the display with the size last applied, so a display that now reports the render
    // size is not scaled a second time.
    if (scaleWidth == display.width && scaleHeight == display.height) return;
    // A display that reports no size would give a zero or infinite height.
    if (display.width <= 0 || display.height <= 0) {
        engine::LogSink::Write(engine::LogSeverity::Warning,
                               "The display reports " + std::to_string(display.width) + " x " +
                                   std::to_string(display.height) + "; the render size is left as it was");
        return;
    }
    // Keeps the display's proportions at a fixed width of 750. For 1080 x 1920 the aspect is
    // 0.5625, 750 / 0.5625 is 1333.3, and the height becomes 1333. The float casts matter: integer
    // division would give 0 for a portrait display.
    const float aspect = static_cast<float>(display.width) / static_cast<float>(display.height);
    const int height = static_cast<int>(std::floor(static_cast<float>(kRenderWidth) / aspect));
    // Remembered for the test at the top of the next call.
    scaleWidth = kRenderWidth;
    scaleHeight = height;
    PlatformHooks::SetRenderResolution(kRenderWidth, height);
}

void GameSetting::OpenFeedback() const { PlatformHooks::OpenFeedback(GetDeviceMetadata()); }

void GameSetting::UpdateFeedback() const { PlatformHooks::UpdateFeedbackCount(); }

bool GameSetting::GetFeedbackRedPoint() const { return PlatformHooks::GetFeedbackRedPoint(); }

std::string GameSetting::GetDeviceMetadata() const {
    engine::PreferenceStore& preferences = engine::PreferenceStore::Default();
    const engine::Resolution display = PlatformHooks::DisplayResolution();
    const engine::Application* application = engine::Application::TryCurrent();
    // Length of a single frame, so the frame rate derived from it below is a momentary value and
    // no average.
    const float frameTime = engine::Time::UnscaledDeltaTime();

    DeviceMetadata report;
    report.uid = PlatformHooks::PlayerId();
    report.nickname = preferences.GetString("nickName");
    // A missing "loginType" preference reads as 0 and is named like a stored 0.
    report.logintype = PlatformHooks::LoginTypeName(preferences.GetInt("loginType", 0));
    report.channel = PlatformHooks::ChannelName(channelType);
    report.imei = IMEI();
    report.BuildGUID = std::string(kBuildGuid);
    report.DeviceModel = engine::Device::Model();
    report.DeviceType = engine::Device::Type();
    // The same identifier as imei above, sent under a second key.
    report.DeviceUniqueIdentifier = IMEI();
    // From here to InstallMode the values are fixed texts, not measurements.
    report.DPI = "0";
    report.GraphicsDeviceName = "Headless";
    report.GraphicsDeviceType = "Null";
    report.GraphicsDeviceVendor = "None";
    report.GraphicsDeviceVersion = "None";
    report.GraphicsMemorySize = "0";
    report.InstallerName = "None";
    report.InstallMode = "DeveloperBuild";
    report.IsEditor = Text(false);
    report.IsFullScreen = Text(true);
    report.OperatingSystem = engine::Device::OperatingSystem();
    report.OperatingSystemFamily = engine::Device::OperatingSystemFamily();
    report.Orientation = "Portrait";
    report.Platform = engine::Device::PlatformName();
    // The size the display reports, which can differ from the render size in scaleWidth and
    // scaleHeight.
    report.ResolutionWidth = std::to_string(display.width);
    report.ResolutionHeight = std::to_string(display.height);
    report.ResolutionRefreshRate = std::to_string(display.refreshRate);
    report.SystemLanguage = std::string(engine::SystemLanguageName(engine::CurrentSystemLanguage()));
    report.SystemMemorySize = std::to_string(engine::Device::SystemMemorySizeMB());
    // Without an application the normal rate of 30 is reported.
    report.TargetFrameRate = std::to_string(application ? application->targetFrameRate() : kFrameRate);
    report.EngineVersion = kEngineVersion;
    report.Version = Version;
    // A frame of 0.25 seconds gives 4; a frame time of 0 gives 0 instead of a division by zero.
    report.FramesPerSecond = FormatValue(frameTime > 0.0f ? 1.0f / frameTime : 0.0f);
    report.ManagedMemoryInUseInBytes = "0";
    report.TotalAllocatedMemoryInBytes = "0";
    report.TotalReservedMemoryInBytes = "0";
    report.TotalUnusedReservedMemoryInBytes = "0";
    report.BatteryLevelInPercent = "-1";
    return engine::json::WriteRecord(report);
}
