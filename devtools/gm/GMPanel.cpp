/*
 * Connects the panel's buttons to test actions on the game and reports their results in one log,
 * newest entry on top. InitUI binds the handlers, OnShow refills the log and starts the error feed
 * and the play time, and ClearUIComponents undoes the bindings. Handlers read their number fields
 * through NumberIn, act, then print through PutInFront, which also redraws the log text. The error
 * feed and the play time call back later, so both reach the panel through a Ref that they check
 * first.
 */
#include "devtools/gm/GMPanel.h"

#include <chrono>
#include <limits>

#include "core/game/GameManager.h"
#include "core/tables/models/StoryModel.h"
#include "core/world/TimeSystem.h"
#include "core/world/TimeUtil.h"
#include "devtools/gm/ChanceRolls.h"
#include "devtools/gm/PlayTimeText.h"
#include "devtools/gm/WholeNumber.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"
#include "engine/host/LocalNotifications.h"
#include "engine/json/RecordSerializer.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"
#include "screens/story/StoryPanel.h"

namespace {

using Listener = engine::Button::ClickListener;

std::string SeasonName(int season) {
    switch (season) {
        case 1: return "春天";
        case 2: return "夏天";
        case 3: return "秋天";
        case 4: return "冬天";
        default: return std::to_string(season);
    }
}

std::string TimeName(int timeType) {
    switch (timeType) {
        case 1: return "白天";
        case 2: return "黄昏";
        case 3: return "夜晚";
        default: return std::to_string(timeType);
    }
}

// Gives nothing both for a field that is not set and for text that is not one whole integer, so
// callers need a single check.
std::optional<int> NumberIn(const engine::Ref<engine::InputField>& field) {
    const engine::InputField* input = field.Get();
    return input ? ParseWholeNumber(input->text()) : std::nullopt;
}

// Prefers the application's clock, so the time follows that clock whenever an application exists;
// the system clock is only the fallback.
std::int64_t UtcNowSeconds() {
    engine::Application* application = engine::Application::TryCurrent();
    const auto now = application ? application->clock().UtcNow() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

// Falls back to hour 0 while there is no TimeSystem, and does not create one by asking.
std::int64_t TotalHourNow() {
    const TimeSystem* calendar = TimeSystem::Existing();
    return calendar ? calendar->TotalHour() : 0;
}

}  // namespace

void GMPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("testbg", testbg);
    fields.ReadRef("testlevel", testlevel);
    fields.ReadRef("testtype", testtype);
    fields.ReadRef("testattachment", testattachment);
    fields.ReadRef("testspawnanimal", testspawnanimal);
    fields.ReadRef("testNotification", testNotification);
    fields.ReadRef("testspawn", testspawn);
    fields.ReadRef("testcomplete", testcomplete);
    fields.ReadRef("testspawn100", testspawn100);
    fields.ReadRef("testspawnweather100", testspawnweather100);
    fields.ReadRef("closeBtn", closeBtn);
    fields.ReadRef("setHour", setHour);
    fields.ReadRef("setWeather", setWeather);
    fields.ReadRef("logout", logout);
    fields.ReadRef("auth18", auth18);
    fields.ReadRef("testlog", testlog);
    fields.ReadRef("testspawntimes", testspawntimes);
    fields.ReadRef("hourInput", hourInput);
    fields.ReadRef("playtime", playtime);
}

void GMPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    // Each handler once: adding removes an equal listener first.
    UGUIHelper::AddOnClickEvent(testcomplete.Get(), Listener::Bind(this, &GMPanel::OnCollectionClick));
    UGUIHelper::AddOnClickEvent(closeBtn.Get(), Listener::Bind(this, &GMPanel::OnCloseClick));
    UGUIHelper::AddOnClickEvent(setWeather.Get(), Listener::Bind(this, &GMPanel::OnSetWeatherClick));
    UGUIHelper::AddOnClickEvent(setHour.Get(), Listener::Bind(this, &GMPanel::OnSetHourClick));
    UGUIHelper::AddOnClickEvent(logout.Get(), Listener::Bind(this, &GMPanel::OnRestartClick));
    UGUIHelper::AddOnClickEvent(testspawnweather100.Get(), Listener::Bind(this, &GMPanel::OnWeatherRollsClick));
    UGUIHelper::AddOnClickEvent(testspawnanimal.Get(), Listener::Bind(this, &GMPanel::OnAnimalRollsClick));
    UGUIHelper::AddOnClickEvent(testNotification.Get(), Listener::Bind(this, &GMPanel::OnTestNotificationClick));
    UGUIHelper::AddOnClickEvent(auth18.Get(), Listener::Bind(this, &GMPanel::OnStoryClick));
}

void GMPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    // The order matters: the log is emptied, the collection is printed, and only then does the
    // feed start, so error lines land above the collection.
    mLog.Clear();
    ShowCollection();
    StartPlayTime();
    // The sink runs from the main-thread queue, after the logging call has returned, so it looks
    // the panel up for each line instead of holding a raw pointer.
    const engine::Ref<GMPanel> self(this);
    mErrorFeed.Start([self](const std::string& line) {
        if (GMPanel* panel = self.Get()) panel->PutInFront(line);
    });
}

void GMPanel::OnHide() {
    // The play time keeps counting while hidden; only the log stops.
    mErrorFeed.Stop();
    UIPanel::OnHide();
}

void GMPanel::OnClose() {
    // Harmless after OnHide, because stopping a stopped feed does nothing.
    mErrorFeed.Stop();
    UIPanel::OnClose();
}

// Stops the two sources of later calls, the feed and the play time, before the references they
// draw through are cleared.
void GMPanel::ClearUIComponents() {
    mErrorFeed.Stop();
    if (playtimeTicket) playtimeTicket->Kill();
    playtimeTicket.reset();
    // RemoveListener finds its target by equality, so the object and method bound here must match
    // the pair bound in InitUI. A button added there needs a line here too.
    const auto drop = [this](engine::Ref<engine::Button>& button, void (GMPanel::*handler)()) {
        if (engine::Button* target = button.Get()) UGUIHelper::RemoveListener(target, Listener::Bind(this, handler));
        button = nullptr;
    };
    drop(testcomplete, &GMPanel::OnCollectionClick);
    drop(closeBtn, &GMPanel::OnCloseClick);
    drop(setWeather, &GMPanel::OnSetWeatherClick);
    drop(setHour, &GMPanel::OnSetHourClick);
    drop(logout, &GMPanel::OnRestartClick);
    drop(testspawnweather100, &GMPanel::OnWeatherRollsClick);
    drop(testspawnanimal, &GMPanel::OnAnimalRollsClick);
    drop(testNotification, &GMPanel::OnTestNotificationClick);
    drop(auth18, &GMPanel::OnStoryClick);
    testspawn = nullptr;
    testspawn100 = nullptr;
    testbg = nullptr;
    testlevel = nullptr;
    testtype = nullptr;
    testattachment = nullptr;
    testlog = nullptr;
    testspawntimes = nullptr;
    hourInput = nullptr;
    playtime = nullptr;
}

void GMPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E(std::string(kLogPrefix) + " does not take messages: " + std::to_string(eventId));
}

void GMPanel::PutInFront(std::string_view line) {
    // The line break marks where the entry ends, which lets PanelLog drop whole old lines when the
    // log grows past its limit.
    std::string entry(line);
    entry += '\n';
    mLog.Prepend(entry);
    ShowLog();
}

void GMPanel::ShowLog() {
    // The whole log is written out each time; without a text component the entries are still kept
    // in mLog.
    if (engine::Text* text = testlog.Get()) text->SetText(mLog.text());
}

void GMPanel::ShowCollection() {
    std::vector<Collect> list;
    // Without a GameManager the list stays empty and the title is still printed.
    if (GameManager* game = GameManager::Instance()) list = game->GetCollect();
    const std::string json =
        engine::json::Write(engine::json::ToValue(list), {4, engine::json::TextEncoding::Utf8});
    PutInFront(std::string(kCollectionTitle) + json);
}

void GMPanel::StartPlayTime() {
    // The play time goes on while the panel is hidden, so showing it again would leave two chains
    // of refreshes running if the old one were not killed here.
    if (playtimeTicket) playtimeTicket->Kill();
    playtimeTicket.reset();
    RefreshPlayTime();
}

// Draws the time once and schedules the next call to itself, one second later. The next call is
// scheduled even when there is nothing to draw yet, so the text fills in once the game info
// exists. An elapsed value of 90061 shows as "01:01:01 - 2day": one full day, then one hour, one
// minute and one second.
void GMPanel::RefreshPlayTime() {
    const GameManager* game = GameManager::Instance();
    if (engine::Text* text = playtime.Get(); text && game && game->GameInfo) {
        text->SetText(PlayTimeText(TimeUtil::GetCurrentTime() - game->GameInfo->GameStartTime));
    }
    const engine::Ref<GMPanel> self(this);
    playtimeTicket = engine::Tweens::DelayedCall(
        kPlayTimeRefreshSeconds,
        [self] {
            if (GMPanel* panel = self.Get()) panel->RefreshPlayTime();
        },
        true);
    // Dies with the panel.
    if (playtimeTicket) playtimeTicket->SetTarget(this);
}

// Season 2, time of day 3 and hour 50 give "夏天 夜晚 50"; season 7 would print as "7".
std::string GMPanel::CalendarLine(int season, int timeType, std::int64_t totalHour) {
    return Log::Format("{0} {1} {2}", {SeasonName(season), TimeName(timeType), std::to_string(totalHour)});
}

void GMPanel::PutCalendarLine(std::int64_t totalHour) {
    GameManager* game = GameManager::Instance();
    // These values stand when there is no game, and print as 春天 and 白天. Otherwise GetFutureTime
    // fills them in for the game's current time, while the hour count is the caller's.
    int season = 1;
    int timeType = 1;
    int weather = 1;
    if (game) game->GetFutureTime(game->GetCurrentTime(), season, timeType, weather);
    PutInFront(std::string(kCalendarTitle) + CalendarLine(season, timeType, totalHour));
}

void GMPanel::OnCollectionClick() { ShowCollection(); }

void GMPanel::OnCloseClick() { UIMgr::HidePanel(this); }

void GMPanel::OnSetHourClick() {
    const std::optional<int> hours = NumberIn(hourInput);
    GameManager* game = GameManager::Instance();
    // Nothing is printed or changed unless the field holds a number and the game exists.
    if (!hours || !game) return;
    PutCalendarLine(game->TestSetHour(*hours));
}

void GMPanel::OnSetWeatherClick() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // The roll comes before the line is printed, so the line describes the calendar after it.
    game->TestSetWeather();
    PutCalendarLine(TotalHourNow());
}

void GMPanel::OnRestartClick() {
    if (GameManager* game = GameManager::Instance()) game->RestartGame(kRestartKeepSignIn);
}

void GMPanel::OnWeatherRollsClick() {
    // The log is emptied and redrawn before the field is read, so a refused number leaves an empty
    // log rather than the previous result.
    mLog.Clear();
    ShowLog();
    const std::optional<int> rolls = NumberIn(testspawntimes);
    if (!rolls) return;
    // The hour is read once, so all rolls of this click ask about the same calendar slot.
    const OutcomeCounts counts = RollWeather(*rolls, TotalHourNow());
    PutInFront(std::string(kWeatherRollsTitle) + counts.Json());
    // Printed after the counts and therefore shown above them: a request for 200000 puts "(100000
    // rolls at most)" on top.
    if (counts.capped) PutInFront("(" + std::to_string(counts.rolls) + " rolls at most)");
}

// Works like the weather rolls, but takes no hour and counts only "true" and "false".
void GMPanel::OnAnimalRollsClick() {
    mLog.Clear();
    ShowLog();
    const std::optional<int> rolls = NumberIn(testspawntimes);
    if (!rolls) return;
    const OutcomeCounts counts = RollAnimal(*rolls);
    PutInFront(std::string(kAnimalRollsTitle) + counts.Json());
    if (counts.capped) PutInFront("(" + std::to_string(counts.rolls) + " rolls at most)");
}

void GMPanel::OnStoryClick() {
    const std::optional<int> id = NumberIn(testlevel);
    const Story* story = id ? StoryModel::Instance().GetStoryById(*id) : nullptr;
    // A text that names no playable story opens nothing: no story panel is
    // left standing without a dialogue.
    if (!story || story->dialogueId < 0) {
        Log::E(std::string(kStoryError));
        return;
    }
    // A story is found only when the id was parsed, so reading *id here needs no second check.
    StoryPanel::OpenStory(*id, StoryPlayMode::Developer);
}

void GMPanel::OnTestNotificationClick() {
    Log::E(std::string(kNotificationLine));
    engine::host::LocalNotification notification;
    engine::Application* application = engine::Application::TryCurrent();
    constexpr int kIdLimit = std::numeric_limits<std::int32_t>::max();
    // A random id for each click makes it unlikely that two test notifications share one. Without
    // an application the engine's static generator supplies it.
    notification.id = application ? application->random().Range(0, kIdLimit) : engine::Random::RangeInt(0, kIdLimit);
    notification.title = std::string(kNotificationText);
    notification.text = std::string(kNotificationText);
    notification.ticker = "Ticker";
    notification.delaySeconds = kNotificationDelaySeconds;
    notification.sound = true;
    notification.vibrate = true;
    notification.lights = true;
    notification.smallIcon = "heart";
    notification.smallIconColor = "#FF0000";
    notification.largeIcon = "app_icon";
    // The current time goes in separately from the delay, which is 20 seconds.
    engine::host::LocalNotifications::Instance().Schedule(std::move(notification), UtcNowSeconds());
}
