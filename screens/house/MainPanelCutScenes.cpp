// The house's cut-scenes: the opening one of the very first run with its
// captions, and the special one that may play when the player walks in.
#include <vector>

#include "core/tables/DocModel.h"
#include "engine/core/object/ObjectOps.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "screens/common/VoiceOverManager.h"
#include "screens/common/VoiceOverPanel.h"
#include "screens/house/HouseState.h"
#include "screens/house/MainPanel.h"
#include "screens/house/TimelineHelper.h"

using house::SetShown;

namespace {

// Loads, plays and tears down the house's two cut-scenes, which share one pair of handles and so
// cannot run side by side. The opening one plays beside its captions, and it is the end of the
// captions that moves the game on. The special one moves on when its timeline stops:
// OnSpecialStopped asks for a scene change, and SpecialCutSceneOver then removes the cut-scene and
// builds the normal view. Camera dragging is switched off at the start of both and back on at the
// end.
constexpr const char* kResourceBar = "ResToolPanel";

void SetResourceBarAlpha(float alpha) {
    UIPanel* bar = UIMgr::GetPanel(kResourceBar);
    if (engine::CanvasGroup* group = bar ? bar->canvasGroup() : nullptr) group->SetAlpha(alpha);
}

}  // namespace

// On true both handles are set, so callers use _PlayableDirector without checking it. A cut-scene
// without a player is destroyed again before false is returned.
bool MainPanel::MakeCutScene(const std::string& name) {
    engine::GameObject* cutScene = TimelineHelper::AddTimeline(name);
    if (!cutScene) return false;
    _PDGameobject = cutScene;
    _PlayableDirector = cutScene->GetComponentInChildren<engine::TimelinePlayer>(true);
    if (!_PlayableDirector) {
        Log::E("The cut-scene " + name + " holds no timeline player");
        DestroyCutScene();
        return false;
    }
    return true;
}

// Works with nothing loaded too. The handlers come off before the object is destroyed, so tearing
// down a running timeline cannot be taken for its natural end.
void MainPanel::DestroyCutScene() {
    if (engine::TimelinePlayer* player = _PlayableDirector.Get()) {
        player->RemoveStopped(engine::TimelinePlayer::StoppedHandler::Bind(this, &MainPanel::OnOpeningStopped));
        player->RemoveStopped(engine::TimelinePlayer::StoppedHandler::Bind(this, &MainPanel::OnSpecialStopped));
    }
    if (engine::GameObject* cutScene = _PDGameobject.Get()) engine::DestroyImmediate(cutScene);
    _PDGameobject = nullptr;
    _PlayableDirector = nullptr;
}

void MainPanel::PlayOpeningCutScene() {
    SetMoveButtons(false);
    SetShown(fetarrowBtn.Get(), false);
    SetShown(TapTapBtn.Get(), false);
    SetMonthlyAlpha(0.0f);
    SetCameraDrag(false);
    // The captions lead on to the tutorial even when the cut-scene cannot be shown.
    const bool hasCutScene = MakeCutScene(kOpeningCutScene);
    if (hasCutScene) {
        _PlayableDirector->AddStopped(engine::TimelinePlayer::StoppedHandler::Bind(this, &MainPanel::OnOpeningStopped));
    }
    auto captions = std::make_shared<VoiceOverPanelData>();
    captions->contents = DocModel::Instance().GetDocByIds(std::vector<int>(std::begin(kOpeningDocs), std::end(kOpeningDocs)));
    captions->callback = house::WhileAlive(this, [](MainPanel& panel) { panel.OpeningCaptionsOver(); });
    VoiceOverPanel::Open(std::move(captions));
    // Starts last, once the stop handler is attached and the captions are open, so even a very
    // short timeline is not missed.
    if (hasCutScene) _PlayableDirector->Play();
}

// Only detaches itself. The cut-scene's object stays in place until DestroyCutScene runs, usually
// on the next show.
void MainPanel::OnOpeningStopped(engine::TimelinePlayer& player) {
    player.RemoveStopped(engine::TimelinePlayer::StoppedHandler::Bind(this, &MainPanel::OnOpeningStopped));
}

void MainPanel::OpeningCaptionsOver() {
    // Only the way outside comes back here; the workplace button and the others hidden at the
    // start wait for _OnShow.
    SetShown(outSideBtn.Get(), true);
    KEventSystem::SendEvent(GameSystemEvents::GuideStepOver, engine::Payload{kFirstRunStep});
    SetCameraDrag(true);
}

void MainPanel::PlaySpecialCutScene() {
    GameManager* game = GameManager::Instance();
    const std::string name = game ? game->SpecialEvent : std::string();
    if (!MakeCutScene(name)) {
        // Nothing to watch: the house shows as usual and the roll is spent.
        if (game) game->SpecialEvent.clear();
        TurnToMailbox();
        _OnShow();
        return;
    }
    SetResourceBarAlpha(0.0f);
    if (VoiceOverManager* captions = VoiceOverManager::Existing()) captions->sceneTicks = -1;
    SetCameraDrag(false);
    SetMoveButtons(false);
    SetShown(fetarrowBtn.Get(), false);
    SetShown(TapTapBtn.Get(), false);
    SetMonthlyAlpha(0.0f);
    // The handler must be attached before Play, because nothing else brings back the resource bar,
    // the buttons and the camera.
    _PlayableDirector->AddStopped(engine::TimelinePlayer::StoppedHandler::Bind(this, &MainPanel::OnSpecialStopped));
    _PlayableDirector->Play();
}

void MainPanel::OnSpecialStopped(engine::TimelinePlayer& player) {
    player.RemoveStopped(engine::TimelinePlayer::StoppedHandler::Bind(this, &MainPanel::OnSpecialStopped));
    // The cut-scene stays loaded until this action runs during the scene change, so the house is
    // not seen half set up in between.
    std::function<void()> action = house::WhileAlive(this, [](MainPanel& panel) { panel.SpecialCutSceneOver(); });
    KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, engine::Payload{action});
}

void MainPanel::SpecialCutSceneOver() {
    SetResourceBarAlpha(1.0f);
    DestroyCutScene();
    // Spends the event; if the name were kept, the next arrival would play the same cut-scene
    // again.
    if (GameManager* game = GameManager::Instance()) game->SpecialEvent.clear();
    _OnShow();
    SetCameraDrag(true);
    // Sent last, so the house is complete before the scene change finishes.
    KEventSystem::SendEvent(GameSystemEvents::ChangeScene);
}
