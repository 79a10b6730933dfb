#pragma once
// The testers' panel: the play time, the error lines logged while it is
// shown, the collection, a skip of the game clock by hours, a new weather
// roll, many rolls of the weather and of the animal chance with their
// counts, any story played by id, a test notification and a restart.
// Players never reach it: the front yard's button to it is always hidden
// and the program opens it only when started for testing (see
// DeveloperPanel).
//
// The log is bounded (PanelLog), number fields take a whole integer or
// nothing, the chance tests roll at most OutcomeCounts::kMaxRolls times, and
// a story id that names no playable story opens no story panel.
//
// Template fields (references): "testbg" (image), "testlevel", "testtype",
// "testattachment", "testspawntimes", "hourInput" (input fields), "testlog",
// "playtime" (texts), "testspawnanimal", "testNotification", "testspawn",
// "testcomplete", "testspawn100", "testspawnweather100", "closeBtn",
// "setHour", "setWeather", "logout", "auth18" (buttons).
#include <cstdint>
#include <string>
#include <string_view>

#include "devtools/gm/ErrorLogFeed.h"
#include "devtools/gm/PanelLog.h"
#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"

class GMPanelData : public UIPanelData {};

class GMPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "GMPanel";
    static constexpr std::string_view kLogPrefix = "[ GMPanel:]";
    static constexpr std::string_view kCollectionTitle = "收集到的故事 : ";
    static constexpr std::string_view kCalendarTitle = "天气 : ";
    static constexpr std::string_view kWeatherRollsTitle = "随机生成的天气 : ";
    static constexpr std::string_view kAnimalRollsTitle = "动物概率 : ";
    static constexpr std::string_view kStoryError = "读取故事错误~";
    static constexpr std::string_view kNotificationLine = "click test notification.";
    static constexpr std::string_view kNotificationText = "通知测试";
    static constexpr int kNotificationDelaySeconds = 20;
    static constexpr float kPlayTimeRefreshSeconds = 1.0f;
    static constexpr int kRestartKeepSignIn = 1;

    int testStoryId = -1;
    engine::TweenPtr playtimeTicket;

    engine::Ref<engine::Image> testbg;
    engine::Ref<engine::InputField> testlevel;
    engine::Ref<engine::InputField> testtype;
    engine::Ref<engine::InputField> testattachment;
    engine::Ref<engine::Button> testspawnanimal;
    engine::Ref<engine::Button> testNotification;
    engine::Ref<engine::Button> testspawn;
    engine::Ref<engine::Button> testcomplete;
    engine::Ref<engine::Button> testspawn100;
    engine::Ref<engine::Button> testspawnweather100;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> setHour;
    engine::Ref<engine::Button> setWeather;
    engine::Ref<engine::Button> logout;
    engine::Ref<engine::Button> auth18;
    engine::Ref<engine::Text> testlog;
    engine::Ref<engine::InputField> testspawntimes;
    engine::Ref<engine::InputField> hourInput;
    engine::Ref<engine::Text> playtime;

    // Button handlers.
    void OnCollectionClick();
    void OnCloseClick();
    void OnSetWeatherClick();
    void OnSetHourClick();
    void OnRestartClick();
    void OnWeatherRollsClick();
    void OnAnimalRollsClick();
    void OnTestNotificationClick();
    void OnStoryClick();

    // Puts a line (a line break follows it) in front of the log.
    void PutInFront(std::string_view line);
    const std::string& LogText() const { return mLog.text(); }
    bool IsListeningToLog() const { return mErrorFeed.IsStarted(); }

    // "<season> <time of day> <hours>", names in the panel's words; a value
    // without a name prints as its number.
    static std::string CalendarLine(int season, int timeType, std::int64_t totalHour);

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void OnShow(const UIDataPtr& data) override;
    void OnHide() override;
    void OnClose() override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    void ShowCollection();
    void StartPlayTime();
    void RefreshPlayTime();
    void PutCalendarLine(std::int64_t totalHour);
    void ShowLog();

    PanelLog mLog;
    ErrorLogFeed mErrorFeed;
};
