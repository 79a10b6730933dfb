/*
 * Hosts the tutorial steps and decides when each one starts. Panel, scene and step-over events
 * come in through the registered handlers, which compare the ids the player has completed and call
 * StartStep. In these checks step n has id n + 1, so step 1 waits for id 1 and runs until id 2 is
 * done. StartStep cancels a running step before it shows another, so triggers may overlap. The
 * handlers and the delayed house check must be taken down in OnDestroy, before the panel goes.
 */
#include "screens/tutorial/GuidePanel.h"

#include <optional>

#include "core/game/GameManager.h"
#include "core/scenes/ScenesManager.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"
#include "engine/core/util/Payload.h"
#include "framework/log/Log.h"
#include "framework/manager/KUIManager.h"
#include "screens/tutorial/GuideStep.h"

namespace {

// The first-run opening's GuideStepOver value.
constexpr int kOpeningOver = -1;
// The old man's states that let step 6 start (working, resting).
constexpr int kOldManWorks = 1;
constexpr int kOldManRests = 2;

// Without a game manager no id counts as done, so a check that also asks for an earlier id starts
// nothing.
bool Done(const GameManager* game, int id) { return game && game->HasTutorialed(id); }

// Empty when the payload's first value is not a string; the callers then ignore the event.
std::optional<std::string> PanelName(const engine::Payload& param) {
    return engine::PayloadGet<std::string>(param, 0);
}

}  // namespace

// Returns false for an unknown index, an empty slot or a step that already runs, and otherwise
// what the step's Show returns. Asking again for the running step therefore does not restart it.
bool GuidePanel::StartStep(int index) {
    GuideStep* step = Step(index);
    if (!step) {
        ShowLog("no step " + std::to_string(index));
        return false;
    }
    if (step->IsRunning()) {
        ShowLog("step " + std::to_string(index) + " runs already");
        return false;
    }
    // Runs before Show, so the old step's clean-up cannot undo what the new step sets up on the
    // shared masks.
    for (const engine::Ref<GuideStep>& other : steps) {
        if (GuideStep* running = other.Get(); running && running != step && running->IsRunning()) {
            ShowLog(running->ComponentName() + " gives way to step " + std::to_string(index));
            running->Cancel();
        }
    }
    ShowLog("start step " + std::to_string(index));
    return step->Show(circleMask.Get(), mask.Get() ? mask->gameObject() : nullptr);
}

// Gives the lowest running index, or -1 when no step runs.
int GuidePanel::RunningStep() const {
    for (int i = 0; i < kStepCount; ++i) {
        if (GuideStep* step = Step(i); step && step->IsRunning()) return i;
    }
    return -1;
}

// Null has two meanings here: an index outside 0 to kStepCount - 1, or a slot that was not filled.
GuideStep* GuidePanel::Step(int index) const {
    if (index < 0 || index >= kStepCount) return nullptr;
    return steps[static_cast<std::size_t>(index)].Get();
}

void GuidePanel::ShowLog(const std::string& text) { Log::I("[ GuidePanel:]" + text); }

void GuidePanel::OnGuideStepOver(int key, const engine::Payload& param) {
    (void)key;
    const std::optional<int> value = engine::PayloadGet<int>(param, 0);
    // Steps 2 to 4 send their own numbers with the same event, and these pass without effect.
    if (value && *value == kOpeningOver) StartStep(0);
}

void GuidePanel::OnCheckPanel(int key, const engine::Payload& param) {
    (void)key;
    const std::optional<std::string> name = PanelName(param);
    if (!name) return;
    const GameManager* game = GameManager::Instance();
    // Each branch asks that the step's own id is open and the one before it is done. With ids 1 to
    // 4 done and 5 open, closing MakeWoodenPanel starts step 4. This handler serves both hide and
    // close; if one closing raises both, the second start is refused while the step runs.
    if (*name == "NewRewardPanel" && !Done(game, 2) && Done(game, 1)) {
        StartStep(1);
    } else if (*name == "StudyPanel" && !Done(game, 3) && Done(game, 2)) {
        StartStep(2);
    } else if (*name == "MakeWoodenPanel" && !Done(game, 5) && Done(game, 4)) {
        StartStep(4);
    }
}

void GuidePanel::OnCheckPanelOpen(int key, const engine::Payload& param) {
    (void)key;
    const std::optional<std::string> name = PanelName(param);
    // Unlike the other checks this one asks for no earlier id: the shop step starts at any showing
    // of the shop until id 6 is done.
    if (name && *name == "ShopPanel" && !Done(GameManager::Instance(), 6)) StartStep(5);
}

void GuidePanel::OnChangeScene(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
    const ScenesManager* scenes = ScenesManager::Existing();
    if (!scenes || scenes->CurScene() != kHouseScene) return;

    const engine::Ref<GuidePanel> self(this);
    // A new arrival in the house replaces a check still pending, so only the latest one fires. It
    // is scheduled before the special-event return below, and CheckHouseStepOne tests that
    // condition itself when the time comes.
    if (houseCheck_) houseCheck_->Kill();
    houseCheck_ = engine::Tweens::DelayedCall(kHouseCheckSeconds, [self] {
        if (GuidePanel* host = self.Get()) host->CheckHouseStepOne();
    }, true);

    const GameManager* game = GameManager::Instance();
    if (!game || !game->SpecialEvent.empty()) return;
    // Without game info the state is 0, which matches neither of the two states step 6 accepts.
    const int omState = game->GameInfo ? game->GameInfo->OMState : 0;
    // The chain starts at most one step per arrival, the earliest that fits. Ids 1 to 3 done gives
    // step 3. With id 5 done and id 7 open, state 2 gives step 6 whether or not the shop's id 6 is
    // done, since the shop may not have been visited yet.
    if (!Done(game, 3) && Done(game, 2)) {
        StartStep(2);
    } else if (!Done(game, 4) && Done(game, 3)) {
        StartStep(3);
    } else if (!Done(game, 5) && Done(game, 4)) {
        // The carving screen's closing is step 4's usual trigger; a player who
        // quit between the order and that step gets it on coming home.
        StartStep(4);
    } else if (!Done(game, 7) && Done(game, 5) && (omState == kOldManWorks || omState == kOldManRests)) {
        StartStep(6);
    }
}

// Reads everything afresh, because ids, special event and open panels can change during the delay.
// An open second-level panel stops the start here; the closing of NewRewardPanel remains as the
// other trigger.
void GuidePanel::CheckHouseStepOne() {
    const GameManager* game = GameManager::Instance();
    if (!game || Done(game, 2) || !Done(game, 1) || !game->SpecialEvent.empty()) return;
    const KUIManager* ui = KUIManager::Existing();
    if (ui && ui->GetLevelCount(UILevel::Level2) != 0) return;
    StartStep(1);
}

void GuidePanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    // Nothing sends the host messages; one that comes is an error, not a crash.
    Log::E("GuidePanel does not take messages: " + std::to_string(eventId));
}

void GuidePanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    // Data of another type is ignored and the record from InitUI is kept.
    if (auto record = DataAs<GuidePanelData>(data)) data_ = record;
}

void GuidePanel::ClearUIComponents() {
    mask = nullptr;
    for (auto& step : steps) step = nullptr;
}

void GuidePanel::InitUI(const UIDataPtr& data) {
    if (auto record = DataAs<GuidePanelData>(data)) {
        data_ = record;
    } else {
        // A default record stands in when none is passed, so data_ is set after InitUI in either
        // case.
        data_ = std::make_shared<GuidePanelData>();
    }
    instance_ = this;
}

// Each registration here needs its twin in UnRegisterHandlers, with the same event and method, or
// the event would still reach a destroyed panel.
void GuidePanel::RegisterUIEvent() {
    RegisterEvent(GameSystemEvents::GuideStepOver, OnEvent::Bind(this, &GuidePanel::OnGuideStepOver));
    RegisterEvent(GameSystemEvents::OnPanelHide, OnEvent::Bind(this, &GuidePanel::OnCheckPanel));
    RegisterEvent(GameSystemEvents::OnPanelClose, OnEvent::Bind(this, &GuidePanel::OnCheckPanel));
    RegisterEvent(GameSystemEvents::OnPanelShow, OnEvent::Bind(this, &GuidePanel::OnCheckPanelOpen));
    RegisterEvent(GameSystemEvents::ChangeScene, OnEvent::Bind(this, &GuidePanel::OnChangeScene));
}

void GuidePanel::UnRegisterHandlers() {
    UnRegisterEvent(GameSystemEvents::GuideStepOver, OnEvent::Bind(this, &GuidePanel::OnGuideStepOver));
    UnRegisterEvent(GameSystemEvents::OnPanelHide, OnEvent::Bind(this, &GuidePanel::OnCheckPanel));
    UnRegisterEvent(GameSystemEvents::OnPanelClose, OnEvent::Bind(this, &GuidePanel::OnCheckPanel));
    UnRegisterEvent(GameSystemEvents::OnPanelShow, OnEvent::Bind(this, &GuidePanel::OnCheckPanelOpen));
    UnRegisterEvent(GameSystemEvents::ChangeScene, OnEvent::Bind(this, &GuidePanel::OnChangeScene));
}

void GuidePanel::OnDestroy() {
    IsGuiding = false;
    if (houseCheck_) houseCheck_->Kill();
    houseCheck_ = nullptr;
    UnRegisterHandlers();
    // Cleared only if it still points here; a newer panel that has taken the place keeps it.
    if (instance_.Get() == this) instance_ = nullptr;
    UIPanel::OnDestroy();
}

void GuidePanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("circleMask", circleMask);
    fields.ReadRef("mask", mask);
    for (int i = 0; i < kStepCount; ++i) {
        // Builds the field names guide0Step, guide1Step and so on, so the number in the name is
        // the index that StartStep takes.
        fields.ReadRef("guide" + std::to_string(i) + "Step", steps[static_cast<std::size_t>(i)]);
    }
    // The present value serves as the default, so a missing field leaves GuideId unchanged.
    GuideId = fields.GetInt("GuideId", GuideId);
}
