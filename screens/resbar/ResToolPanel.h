#pragma once
// The resource bar across the top of the game screens: the wood count with an
// animated change and a floating gain or loss label, the wood arrival
// animation after a purchase or an advertisement, and the buttons of the
// shop, the bag, the settings (with the feedback mark) and the notice page.
// It is opened once at start-up and stays for the run; it is visible exactly
// while its show counter, moved by the other panels' show, hide and close
// announcements, is above 0.
//
// The shown count is kept as a number beside its text, so an animation that
// is cut short by the next change goes on from where it stood. Nothing the
// bar hands out (the tweens, the advertisement wood's wait) reaches it once
// it is destroyed; the advertisement's wood is still added and the tap mask
// still cleared.
//
// Template fields (references): "woodenNum", "addWood" (texts), "woodBtn",
// "storeBtn", "bagBtn", "settingBtn", "noticeBtn" (buttons), "redPoint"
// (object), "mT" (animator).
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"

class ResToolPanelData : public UIPanelData {};

class ResToolPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "ResToolPanel";
    static constexpr float kCountSeconds = 0.5f;
    static constexpr float kLabelSeconds = 1.0f;
    static constexpr float kLabelStartX = 90.0f;
    static constexpr float kLabelStartY = -115.0f;
    static constexpr float kLabelEndY = -38.0f;
    static constexpr float kLabelEndAlpha = 0.2f;

    // The notice page of a distribution channel (ChannelType).
    static std::string_view NoticePage(int channel);
    // The notice address (a build setting) followed by the channel's page.
    static std::string NoticeUrl(int channel);

    int showLevel = 0;
    std::vector<std::string> showPanelList;
    std::vector<std::string> hidePanelList;
    std::vector<std::string> clearPanelList;

    engine::Ref<engine::Text> woodenNum;
    engine::Ref<engine::Text> addWood;
    engine::Ref<engine::Button> woodBtn;
    engine::Ref<engine::Button> storeBtn;
    engine::Ref<engine::Button> bagBtn;
    engine::Ref<engine::Button> settingBtn;
    engine::Ref<engine::GameObject> redPoint;
    engine::Ref<engine::Button> noticeBtn;
    engine::Ref<engine::Animator> mT;

    // The number the count text shows now (it runs behind the wood while it counts).
    int ShownWood() const { return mShownWood; }

    // Always without the fade.
    void Show(const UIDataPtr& data, bool playTween) override;

    void OnWoodBtnClick();
    void OnStoreBtnClick();
    void OnBagBtnClick();
    void OnSettingBtnClick();
    void OnNoticeBtnClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void RegisterUIEvent() override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    void OnPanelShown(int key, const engine::Payload& param);
    void OnPanelGone(int key, const engine::Payload& param);
    void OnWoodenUpdate(int key, const engine::Payload& param);
    void OnBuyIAPSuccess(int key, const engine::Payload& param);
    void OnGetAdWood(int key, const engine::Payload& param);
    void OnFeedbackRedpoint(int key, const engine::Payload& param);
    void OnFemaleTarrowStateUpdate(int key, const engine::Payload& param);
    void UpdateVisibility();
    void SetShownWood(int wood);
    void ShowWoodLabel(int change);
    void PlayArrival(std::string_view state);

    int mShownWood = 0;
    engine::TweenPtr mCountTween;
    engine::TweenPtr mLabelTween;
};
