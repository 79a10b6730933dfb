#pragma once
// The front yard: a full-screen panel over the front-yard scene. It shows the
// calendar (a press on it shows the time of day and season in words), plays
// the visitor's arrival, tells where the creature is with a tip, completes
// the first tutorial on the very first run and leads into the house through
// its house button, the door in the scene or, once a visitor has arrived, a
// tap anywhere. It lives for the whole run under the house on the Level1
// stack; every return from the house runs its show again.
//
// Nothing handed out by the panel (the arrival's stop handler, the captions'
// end action) reaches it once it is destroyed.
//
// Template fields (references): "mainBtn", "emptyBtn", "leftTop", "testButton",
// "person" (buttons), "daynight", "season", "weatherTouch" (images),
// "weatherTips" (text).
#include <string_view>

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"

class OutSidePanelData : public UIPanelData {};

class OutSidePanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "OutSidePanel";
    static constexpr int kCreatureOutDoc = 51;     // the creature has gone out
    static constexpr int kVisitorArrivedDoc = 52;  // the creature is back with a visitor
    static constexpr int kFirstRunFirstDoc = 105;  // captions 105 to 108 on the very first run
    static constexpr int kFirstRunLastDoc = 108;
    static constexpr int kFirstTutorial = 1;

    engine::Ref<engine::Button> mainBtn;
    engine::Ref<engine::Button> emptyBtn;
    engine::Ref<engine::Button> leftTop;
    engine::Ref<engine::Image> daynight;
    engine::Ref<engine::Image> season;
    engine::Ref<engine::Image> weatherTouch;
    engine::Ref<engine::Text> weatherTips;
    engine::Ref<engine::Button> testButton;
    engine::Ref<engine::Button> person;

    void OnMainBtnClick();
    void OnEmptyBtnClick();
    void OnTestButtonClick();
    // The calendar tip, shown while the calendar area is pressed.
    void ShowWeatherTips();
    void HideWeatherTips();
    // Shows the arrival timeline's object and plays it; the tip and the tap
    // area follow when it stops.
    void PlayVisitorArrival();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void RegisterUIEvent() override;
    void OnShow(const UIDataPtr& data) override;
    void OnHide() override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    void OnSceneButtonClick(int key, const engine::Payload& param);
    void OnOldManStateUpdate(int key, const engine::Payload& param);
    void OnPlayNewGuideExit(int key, const engine::Payload& param);
    void OnPlayNewGuideExitOver(int key, const engine::Payload& param);
    void OnArrivalStopped(engine::TimelinePlayer& player);
    // The tip that only the tap area takes away, and the tap area.
    void ArrivalOver();
    engine::TimelinePlayer::StoppedHandler ArrivalStoppedHandler();
    void ShowVisitorByState();
    void SetDoorEnabled(bool enabled);
    void SetEmptyBtnInteractable(bool interactable);

    std::shared_ptr<OutSidePanelData> mData;
    engine::Ref<engine::TimelinePlayer> mArrival;
};
