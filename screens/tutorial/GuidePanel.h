#pragma once
// The first-play tutorial host: the spotlight, a full-screen input blocker
// and the seven step widgets. Opened once by the boot screen on level Guide
// and kept until the next restart; it listens to panel and scene events and
// starts the step whose conditions hold. Only the completed tutorial ids
// (saved with the player's record) say how far the first play got, so a
// player who quits in the middle of a step runs it again from its start when
// its trigger comes back.
//
// One step runs at a time: a trigger of the running step is ignored, and a
// different step's trigger cancels the running one first.
//
// Template fields (references): "circleMask" (CircleGuideCtrl), "mask"
// (Button), "guide0Step" .. "guide6Step".
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/tables/rows/Tutorial.h"
#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "engine/ui/controls/Button.h"
#include "framework/guide/GuideCtrl.h"
#include "framework/panel/UIPanel.h"

class GuideStep;

class GuidePanelData : public UIPanelData {
public:
    Tutorial _Tutorial;
};

class GuidePanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "GuidePanel";
    static constexpr int kStepCount = 7;
    // The house and the backyard as ScenesManager::CurScene reads them.
    static constexpr int kHouseScene = 2;
    // Delay of the step 1 check after entering the house (real time).
    static constexpr float kHouseCheckSeconds = 0.2f;

    // Set while a step waits for taps on a highlighted target; the house
    // camera ignores drags while it is set.
    static inline bool IsGuiding = false;

    engine::Ref<CircleGuideCtrl> circleMask;
    engine::Ref<engine::Button> mask;
    std::array<engine::Ref<GuideStep>, kStepCount> steps;
    int GuideId = 0;

    // The live host, or null.
    static GuidePanel* Instance() { return instance_.Get(); }

    // Starts step n (0..6) unless it runs already; a running other step is
    // cancelled first. False when nothing started.
    bool StartStep(int index);
    // The running step's number, or -1.
    int RunningStep() const;
    GuideStep* Step(int index) const;

    // Editor hook: starts the step numbered GuideId at once.
    void CalledByEditor() { StartStep(GuideId); }
    static void ShowLog(const std::string& text);

    void OnGuideStepOver(int key, const engine::Payload& param);
    void OnCheckPanel(int key, const engine::Payload& param);
    void OnCheckPanelOpen(int key, const engine::Payload& param);
    void OnChangeScene(int key, const engine::Payload& param);

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void ProcessMsg(int eventId, const engine::Payload& param) override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void InitUI(const UIDataPtr& data) override;
    void RegisterUIEvent() override;
    void OnDestroy() override;

private:
    void CheckHouseStepOne();
    void UnRegisterHandlers();

    static inline engine::Ref<GuidePanel> instance_;
    std::shared_ptr<GuidePanelData> data_;
    engine::TweenPtr houseCheck_;
};
