#pragma once
// The application settings of the main scene: the server address, the
// version, the distribution channel and the reload time; it fixes the frame
// rate and the render size (750 pixels wide, the height following the
// display's aspect) and builds the device report.
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

class GameSetting : public engine::Component {
public:
    std::string HOST;         // base address of the game server, ending in "/"
    std::string PrivacyHOST;  // privacy page, opened in the system browser
    int channelType = 0;      // ChannelType, from the native bridge
    // Seconds in the background after which the game restarts on return.
    float reloadTime = 360.0f;
    std::string Version = "1.0";
    int scaleWidth = 0;  // render size last applied
    int scaleHeight = 0;

    static constexpr int kRenderWidth = 750;
    static constexpr int kFrameRate = 30;
    static constexpr int kBackgroundFrameRate = 1;

    GameSetting();

    // Null until one wakes, and again once it is destroyed.
    static GameSetting* Instance() { return instance_.Get(); }

    // "<platform>_<channel name>_<Version>".
    std::string AppUUID() const;
    // The device's unique identifier; every request carries it.
    static std::string IMEI();

    void SetResolution();
    void OpenFeedback() const;
    std::string GetDeviceMetadata() const;
    void UpdateFeedback() const;
    bool GetFeedbackRedPoint() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    static void SetFrameRate(int framesPerSecond);

    static inline engine::Ref<GameSetting> instance_;
};
