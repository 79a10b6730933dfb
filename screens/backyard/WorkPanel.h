#pragma once
// The backyard: a full-screen panel over the backyard scene. At the chopping
// block a pulsing cursor is judged at the tap (1 inside the band, 2 below,
// 3 above); the judgement goes to the server, which decides the wood and the
// chops left. The panel draws the wood pile by the chops left, counts down
// to the pile's regrowth, offers wood for an advertisement once the chops are
// used up, and shows the calendar slot's visitor: the merchant, who talks in
// a speech bubble and opens his shop when tapped, or a visiting animal.
//
// The way home hides the panel; the same object serves every visit of a run.
// The cutting view is announced on the bus as "CollectWood", like a panel.
// A chop the server refuses (or that never gets an answer) leaves the view
// usable again and asks the server for the pile as it stands.
//
// Template fields (references): "collectWooden", "backBtn", "cutBtn",
// "backCutBtn", "timetipsbtn" (buttons), "cutTree" (the cutting view),
// "cursors" (the pulsing cursor, whose local scale is judged), "futou"
// (image), "cutBtnAnim", "cutWood" (animators), "timerecovery" (the
// countdown group), "nexttime" (text).
#include <memory>
#include <string>
#include <string_view>

#include "core/records/VisitorDetail.h"
#include "core/scenes/CanClickItem.h"
#include "engine/anim/Animator.h"
#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "engine/scene3d/physics/BoxCollider.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"

class WorkPanelData : public UIPanelData {};

class WorkPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "WorkPanel";
    // The name the cutting view is announced under.
    static constexpr std::string_view kCuttingViewName = "CollectWood";
    static constexpr int kIdleSecondsId = 1044;
    static constexpr int kMaxPatienceId = 1045;
    static constexpr int kInitPatienceId = 1046;
    static constexpr int kGreetingChanceId = 1047;
    static constexpr int kWoodAdId = 1001;
    static constexpr int kWoodAdOfferDoc = 562;
    static constexpr int kRegrowthTipDoc = 614;
    static constexpr int kDefaultAdWood = 20;
    // The band of the cursor's scale that counts as a good cut (both bounds inside).
    static constexpr float kBandLow = 1.32f;
    static constexpr float kBandHigh = 1.47f;
    static constexpr int kFullPile = 3;

    enum TalkType : int { Greeting = 1, Idle = 2, Complaint = 3, Thanks = 4, SoldOut = 5 };

    // Judgement of the last cut.
    int FacType = 1;
    int initBMValue = 1;
    int maxBMValue = 3;
    // Shop visits without a purchase.
    int BMValue = 1;
    int BMTicksCount = 3;
    int BMFeeling = 1;
    engine::TweenPtr BMTicks;
    engine::TweenPtr businessManTweener;
    engine::TweenPtr businessManTween;
    VisitorDetail _VisitorDetail;
    engine::Ref<engine::BoxCollider> busManBtn;
    engine::Ref<CanClickItem> animal;

    engine::Ref<engine::Button> collectWooden;
    engine::Ref<engine::Button> backBtn;
    engine::Ref<engine::GameObject> cutTree;
    engine::Ref<engine::Transform> cursors;
    engine::Ref<engine::Button> cutBtn;
    engine::Ref<engine::Button> backCutBtn;
    engine::Ref<engine::Image> futou;
    engine::Ref<engine::Animator> cutBtnAnim;
    engine::Ref<engine::Animator> cutWood;
    engine::Ref<engine::GameObject> timerecovery;
    engine::Ref<engine::Text> nexttime;
    engine::Ref<engine::Button> timetipsbtn;

    // 1 inside the band, 2 below it, 3 above it.
    static int CalcFac(float scale);
    // "mm:ss" of the seconds left; minutes are not capped at 59.
    static std::string CountdownText(std::int64_t seconds);

    void OnCollectWooden();
    void OnCutBtnClick();
    void OnBackCutBtnClick();
    void OnBackBtn();
    void OnBusManBtnClick();
    void OnAdGetWoodBtnClick();
    void OnTimeTipsBtnClick();
    // The shop's callbacks.
    void CloseCallback(bool bought);
    void OnSellOut();
    // A merchant's line of the type, by his current mood.
    void ShowBusinessManPop(int type);
    void RefreshClickTimes();
    // The advertisement wood pile: shown with no chop left, an advertisement
    // ready and grants left.
    void CheckAdWood();
    // The resting view again, without the leave button's sound.
    void BackCut();
    bool IsCutting() const;
    // What the advertisement wood pile offers now.
    int AdWoodOffer() const;

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void RegisterUIEvent() override;
    void OnShow(const UIDataPtr& data) override;
    void OnHide() override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;
    void Update() override;

private:
    void OnSceneButtonClick(int key, const engine::Payload& param);
    void OnCanCollectUpdate(int key, const engine::Payload& param);
    void OnAdTimesRefresh(int key, const engine::Payload& param);
    void OnWoodenUpdate(int key, const engine::Payload& param);
    void OnCutAnswer(int num, int woodTimes, const std::string& logState);
    void OnCutFailed();
    void AfterCut();
    void SetCutButtonsUsable(bool usable);
    void CheckEvent();
    void MakeAnimal();
    void StartIdleTimer();
    void KillBubbleTweens();
    // To scale 0, at once or over the bubble's time, its words cleared.
    void ShrinkBubble(bool atOnce);
    void PopBubble(const std::string& text, std::function<void()> whenUp);
    void AskWoodState();
    engine::Transform* Bubble() const;
    engine::Text* BubbleText() const;
    engine::GameObject* MerchantClick() const;
    static int CutsLeft();

    std::shared_ptr<WorkPanelData> mData;
    // The countdown text last written, so an idle frame writes nothing.
    std::int64_t mShownSeconds = -1;
    bool mCutting = false;
    // A chop is on its way to the server or its animation is playing.
    bool mChopping = false;
};
