#pragma once
// The house: a full-screen panel (Level1) over the house scene, made once and
// shown again each time the player walks in. It keeps the old man, the
// creature and its mate in step with the game state, shows the scene's tips,
// turns taps on the house's objects and on its buttons into moves to the
// other places and screens, opens the waiting visitor's story, and plays the
// cut-scenes: the opening one of the very first run with its captions, and
// the occasional special one when the player walks back in. After a story it
// hands out the reward or the repeat-story wood offer; it also carries the
// advertisement speed-up, the free gift, the monthly card and the notices
// shown on entering (second season, play time).
//
// Nothing it hands out (fade actions, box buttons, server answers, the
// cut-scene's stop handler) reaches it once it is destroyed.
//
// Template fields (references): "outSideBtn", "workPlaceBtn", "makeBtn",
// "enterStudyBtn", "speedBtn", "MonthlyBtn", "fetarrowBtn", "TapTapBtn"
// (buttons), "MonthlyGet" (object), "Monthlyleft" (text), "Sl" (animator),
// "oMStateRoot" (image), "touchArea" (image taking the drags for the camera).
// The stove's sound is the audio source of the child "huoluAudio".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scenes/CameraMove.h"
#include "core/scenes/NPCType.h"
#include "core/tables/rows/Story.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/Ref.h"
#include "engine/scene3d/camera/Camera.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"

class MainPanelData : public UIPanelData {
public:
    int OpenData = 0;  // set by the openers, read by nobody
};

class MainPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "MainPanel";

    // Where the characters stand (world space, yaw in degrees).
    static constexpr float kIdleAtRest[4] = {-1.024f, 0.0f, -0.894f, -161.94f};     // idle 1
    static constexpr float kIdleAtWindow[4] = {2.14f, 0.0f, -2.982f, -9.567f};      // idle 2
    static constexpr float kIdleAtBench[4] = {-0.823f, 0.0f, -0.962f, -99.566f};    // idle 3 and 4
    static constexpr float kTarrowPlace[4] = {-0.167f, 2.43f, -2.718f, -1.598f};
    static constexpr float kMailYaw = 166.5f;
    static constexpr double kIdleCameraSeconds = 10.0;
    static constexpr float kWorkSceneDelay = 2.0f;
    static constexpr int kOldManChar = 1;
    static constexpr int kMateChar = 3;
    static constexpr int kMateWithWoodStatus = 99;
    static constexpr int kMonthlyProduct = 1005;
    static constexpr int kTapTapChannel = 3;
    static constexpr const char* kOpeningCutScene = "HouseCutScene";
    static constexpr int kOpeningDocs[4] = {101, 102, 103, 104};
    static constexpr int kFirstRunStep = -1;
    static constexpr int kMailTutorial = 5;
    static constexpr int kLastTutorial = 7;

    // Template parts.
    engine::Ref<engine::Button> outSideBtn;
    engine::Ref<engine::Button> workPlaceBtn;
    engine::Ref<engine::Button> makeBtn;
    engine::Ref<engine::Button> enterStudyBtn;
    engine::Ref<engine::Button> speedBtn;
    engine::Ref<engine::Button> MonthlyBtn;
    engine::Ref<engine::GameObject> MonthlyGet;
    engine::Ref<engine::Text> Monthlyleft;
    engine::Ref<engine::Button> fetarrowBtn;
    engine::Ref<engine::Button> TapTapBtn;
    engine::Ref<engine::Animator> Sl;
    engine::Ref<engine::Image> oMStateRoot;
    engine::Ref<engine::Image> touchArea;
    engine::Ref<engine::AudioSource> huoluSource;

    // The characters, made on first need and kept for the panel's life.
    engine::Ref<engine::GameObject> OldMan;
    engine::Ref<engine::GameObject> TarrowObject;
    engine::Ref<engine::GameObject> FemaleTarrowObject;
    engine::Ref<engine::Animator> oMAnimator;
    // The old man's idle status picked from the animation table; -1 until one was.
    int OldManState = -1;
    engine::Ref<engine::Camera> HouseCamera;
    engine::Ref<CameraMove> HouseCameraMove;
    // The cut-scene being played and its player.
    engine::Ref<engine::GameObject> _PDGameobject;
    engine::Ref<engine::TimelinePlayer> _PlayableDirector;
    bool checkHuoluOnce = false;
    // Real time of the last pointer input.
    double idleTime = 0.0;

    void Show(const UIDataPtr& data, bool playTween) override;

    // Buttons.
    void OnOutSideBtnClick();
    void OnWorkPlaceBtnClick();
    void OnMakeBtnClick();
    void OnEnterStudyBtnClick();
    void OnFetarrowBtnClick();
    void OnTapTapBtnClick();
    void OnSpeedBtnClick();
    void OnMonthlyBtnClick();
    void OnMailSystemClick();
    void OnCollectFemaleWood();
    void OnClickFreeAd();
    void OnStoryBtnClick();

    // Pointer input over the house (drags turn the camera).
    void OnDown(float x, float y, bool primaryHeld);
    void OnMove(float x, float y, bool primaryHeld);

    // The monthly card's state from the server: [left days, last claim's Unix time].
    void RequestMonthlyStatus();
    void RefreshMonthlyStatus(const std::vector<int>& answer);

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void RegisterUIEvent() override;
    void OnShow(const UIDataPtr& data) override;
    void OnHide() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnBeforeDestroy() override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    // Showing and refreshing.
    void _OnShow();
    void SetupStove();
    void SetTapTapButton();
    void SetMoveButtons(bool shown);
    void SetMonthlyAlpha(float alpha);
    void SetFetarrowButton();
    void TurnToMailbox();
    void SetCameraDrag(bool enabled);
    void RegisterSceneClick();
    void UnRegisterSceneClick();

    // Characters.
    void CheckOldMan();
    void PlaceOldMan(int status);
    void PickOldManState();
    void _OldManStateUpdate();
    void _TarrowStateUpdate();
    void CheckFemaleTarrow();
    void CheckMX();
    void SetMakeTips();
    void SetMakeButton();
    void HideStateRoot();
    void ShowCreatureProps();
    engine::GameObject* MakeCharacter(std::string_view templatePath);

    // Cut-scenes.
    void PlayOpeningCutScene();
    void PlaySpecialCutScene();
    bool MakeCutScene(const std::string& name);
    void DestroyCutScene();
    void OnOpeningStopped(engine::TimelinePlayer& player);
    void OnSpecialStopped(engine::TimelinePlayer& player);
    void SpecialCutSceneOver();
    void OpeningCaptionsOver();

    // Rewards and notices.
    void AfterStory(std::optional<Story> story, bool collectedBefore);
    void RepeatStoryOffer(const Story& story);
    void NewStoryReward(const Story& story);
    void ShowSeason2Notice();
    void ShowEnteringNotices();
    void OnAntiAddict(int realName, int playTime);
    void SpeedUpWatched();
    void PlaySpeedUpAndRestart();

    // Event handlers.
    void OnOldManStateUpdate(int key, const engine::Payload& param);
    void OnOldManStateRefresh(int key, const engine::Payload& param);
    void OnTarrowStateUpdate(int key, const engine::Payload& param);
    void OnFemaleTarrowStateUpdate(int key, const engine::Payload& param);
    void OnCollectListUpdate(int key, const engine::Payload& param);
    void OnSysMailStateUpdate(int key, const engine::Payload& param);
    void OnCompleteTheDialogue(int key, const engine::Payload& param);
    void OnBuyIAPSuccess(int key, const engine::Payload& param);
    void OnSceneButtonClick(int key, const engine::Payload& param);

    std::shared_ptr<MainPanelData> mData;
    // The mate's wood was asked for; her collider goes off once the server has taken it.
    bool mMateWoodAsked = false;
};
