/*
 * Keeps a clock and two due times, and opens a caption when the clock passes one of them. Events
 * do the scheduling: the end of game start-up sets the global due time, a change of scene rolls
 * the place one, and listed panels stop the clock and push both back. Update advances the clock
 * and fires what is due. In globalTicks and sceneTicks, -1 means nothing is scheduled, and code
 * that touches them has to keep to that.
 */
#include "screens/common/VoiceOverManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "core/game/GameManager.h"
#include "core/scenes/ScenesManager.h"
#include "core/settings/GameInnerSetting.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/RandomDraw.h"
#include "core/tables/models/VoiceoverModel.h"
#include "engine/core/app/Time.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "screens/common/VoiceOverPanel.h"

namespace {

// The panels whose show stops the clock. A name listed twice counts like any other.
const std::vector<std::string>& PausingPanels() {
    static const std::vector<std::string> names{
        "IAPPanel",  "SettingPanel", "BagPanel",         "StoryPanel",  "StudyPanel",
        "MakeWoodenPanel", "StudyPanel", "ShopPanel",    "ShopPanel",   "CollectWood",
        "MessageClickTips", "MailPanel", "MailDetailPanel", "WebViewPanel"};
    return names;
}

}  // namespace

void VoiceOverManager::OnSingletonInit() {
    // The constants are read before the events are registered, since the handlers calculate with
    // them.
    const ConstDataModel& constants = ConstDataModel::Instance();
    fac = constants.GetInt(kFacId);
    minTime = constants.GetInt(kMinTimeId);
    maxTime = constants.GetInt(kMaxTimeId);
    baseTime = constants.GetInt(kBaseTimeId);
    levelFac = constants.GetFloat(kLevelFacId);
    gMinTime = constants.GetInt(kGMinTimeId);

    using E = GameSystemEvents;
    KEventSystem::RegisterEvent(E::GameInitOver, OnEvent::Bind(this, &VoiceOverManager::OnGameInitOver));
    KEventSystem::RegisterEvent(E::PreChangeScene, OnEvent::Bind(this, &VoiceOverManager::OnPreChangeScene));
    KEventSystem::RegisterEvent(E::OnPanelShow, OnEvent::Bind(this, &VoiceOverManager::OnPanelShow));
    KEventSystem::RegisterEvent(E::OnPanelHide, OnEvent::Bind(this, &VoiceOverManager::OnPanelHide));
    KEventSystem::RegisterEvent(E::OnPanelClose, OnEvent::Bind(this, &VoiceOverManager::OnPanelClose));

    listenerPanel = PausingPanels();
    sceneTicks = -1;
    Ticks = 0.0f;
    IsPause = false;
    globalTicks = -1;
}

void VoiceOverManager::OnDestroy() {
    UnRegisterEvents();
    MonoSingleton<VoiceOverManager>::OnDestroy();
}

// Mirrors the registrations in OnSingletonInit one for one; an event added there needs its
// counterpart here, or its handler stays registered after the manager is gone.
void VoiceOverManager::UnRegisterEvents() {
    using E = GameSystemEvents;
    KEventSystem::UnRegisterEvent(E::GameInitOver, OnEvent::Bind(this, &VoiceOverManager::OnGameInitOver));
    KEventSystem::UnRegisterEvent(E::PreChangeScene, OnEvent::Bind(this, &VoiceOverManager::OnPreChangeScene));
    KEventSystem::UnRegisterEvent(E::OnPanelShow, OnEvent::Bind(this, &VoiceOverManager::OnPanelShow));
    KEventSystem::UnRegisterEvent(E::OnPanelHide, OnEvent::Bind(this, &VoiceOverManager::OnPanelHide));
    KEventSystem::UnRegisterEvent(E::OnPanelClose, OnEvent::Bind(this, &VoiceOverManager::OnPanelClose));
}

// With baseTime 300 and levelFac 1.5, level 0 gives 300 and level 2 gives 300 x 2.25 = 675. The
// range is checked while the value is still a double, because converting NaN or a value outside
// int is undefined.
int VoiceOverManager::GlobalDueTime(int level) const {
    const double due = static_cast<double>(baseTime) * std::pow(static_cast<double>(levelFac), level);
    // A factor and level that make the wait longer than the clock can count mean "not in this run".
    if (std::isnan(due) || due >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (due <= 0.0) return 0;
    return static_cast<int>(due);
}

void VoiceOverManager::OnGameInitOver(int key, const engine::Payload& param) {
    const GameManager* game = GameManager::Instance();
    const int level = game && game->GameInfo ? game->GameInfo->Level : 0;
    // Set before the place roll below, which compares against it. Without a game or its info,
    // level 0 makes the wait exactly baseTime.
    globalTicks = GlobalDueTime(level);
    OnPreChangeScene(key, param);
}

void VoiceOverManager::OnPreChangeScene(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
    // With the switch off, nothing is rolled and sceneTicks keeps its value; Update asks the same
    // switch again before showing the line.
    if (!GameInnerSetting::Instance().voiceOverSwitch()) return;
    const int draw = RandomDraw::Range(0, 1000);
    // Keeps a place line from being scheduled shortly before the global one. With globalTicks 600
    // and gMinTime 60, a scene change at Ticks 500 leaves 100 seconds and may schedule; at 560 it
    // leaves 40 and may not.
    const bool roomBeforeGlobal = globalTicks == -1 || static_cast<float>(globalTicks) - Ticks >= gMinTime;
    // fac is a chance in thousandths: 300 lets draws 0 to 299 through. A failed roll writes -1
    // below, which also cancels a place line still pending from the previous scene.
    const bool scheduled = draw < fac && roomBeforeGlobal;
    sceneTicks = scheduled ? static_cast<int>(Ticks + static_cast<float>(RandomDraw::Range(minTime, maxTime))) : -1;
    Log::I("触发洗脑: {0}, 洗脑倒计时: {1}, 全局倒计时: {2}", scheduled, static_cast<float>(sceneTicks) - Ticks,
           static_cast<float>(globalTicks) - Ticks);
}

bool VoiceOverManager::IsListened(const engine::Payload& param, std::string& name) const {
    // The panel's name is the first payload value; an event without a string there is treated as
    // not listened to.
    const std::optional<std::string> panel = engine::PayloadGet<std::string>(param, 0);
    if (!panel) return false;
    name = *panel;
    return std::find(listenerPanel.begin(), listenerPanel.end(), name) != listenerPanel.end();
}

void VoiceOverManager::OnPanelShow(int key, const engine::Payload& param) {
    (void)key;
    std::string name;
    if (!IsListened(param, name)) return;
    ++PanelStack;
    Log::I("Open {0} = {1}", name, PanelStack);
    // The -1 test matters: adding 2 to it would give 1 and turn "nothing scheduled" into a line
    // that is due almost at once. The clamp avoids signed overflow, as GlobalDueTime can already
    // return INT_MAX.
    if (globalTicks != -1) globalTicks = globalTicks > INT_MAX - kPanelDelay ? INT_MAX : globalTicks + kPanelDelay;
    if (sceneTicks != -1) sceneTicks = sceneTicks > INT_MAX - kPanelDelay ? INT_MAX : sceneTicks + kPanelDelay;
    IsPause = true;
}

void VoiceOverManager::OnPanelHide(int key, const engine::Payload& param) {
    (void)key;
    OnPanelGone(param);
}

void VoiceOverManager::OnPanelClose(int key, const engine::Payload& param) {
    (void)key;
    OnPanelGone(param);
}

void VoiceOverManager::OnPanelGone(const engine::Payload& param) {
    std::string name;
    if (!IsListened(param, name)) return;
    --PanelStack;
    Log::I("Close {0} = {1}", name, PanelStack);
    // Listed panels can overlap: with two shown the count is 2, the first to go leaves 1 and the
    // clock still stands, and the second brings it to 0 and frees it.
    if (PanelStack <= 0) IsPause = false;
}

void VoiceOverManager::Update() {
    const GameManager* game = GameManager::Instance();
    if (!game || !game->GameInitOver) return;
    // Only the clock stops here; the due checks below still run while it stands.
    if (!IsPause && !GlobalPause && !game->IsNewGuide) Ticks += engine::Time::DeltaTime();

    const GameInnerSetting& settings = GameInnerSetting::Instance();
    if (globalTicks != -1 && Ticks > static_cast<float>(globalTicks) && settings.voiceOverTips()) {
        // Cleared before the line is shown, so it fires once even if no text is found or the
        // caption is dropped. If the setting is off, the due time stays and the line comes once
        // the setting is on.
        globalTicks = -1;
        ShowLine(kGlobalLine);
    }
    if (sceneTicks != -1 && Ticks > static_cast<float>(sceneTicks) && settings.voiceOverSwitch()) {
        sceneTicks = -1;
        ShowLine(kPlaceLine);
    }
}

void VoiceOverManager::ShowLine(int type) {
    const ScenesManager* scenes = ScenesManager::Existing();
    const int place = scenes ? scenes->CurScene() : 0;
    std::string line = VoiceoverModel::Instance().GetRandomVoice(type, place);
    // No matching line means no panel is opened, rather than an empty caption.
    if (line.empty()) return;
    auto data = std::make_shared<VoiceOverPanelData>();
    data->contents.push_back(std::move(line));
    // Drop keeps scheduled lines from piling up behind a caption already on screen. Since Update
    // handles the global line first, a place line due in the same frame is the one that gives way.
    VoiceOverPanel::Open(std::move(data), VoiceOverPanel::WhenBusy::Drop);
}
