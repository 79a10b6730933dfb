/*
 * Shows the wood count and shortcut buttons in a bar whose visibility hangs on one counter,
 * showLevel. Panel events raise or lower it by the name lists that InitUI fills, and
 * UpdateVisibility shows the bar while it is above zero. A wood event counts the number on display
 * towards the amount in ResourcesSystem and floats a label with the change. Purchases and
 * advertisement wood play states of the animator mT, and the latter adds its wood only through the
 * callback that follows.
 */
#include "screens/resbar/ResToolPanel.h"

#include <algorithm>
#include <memory>

#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/GameSetting.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"
#include "online/bridge/ChannelType.h"
#include "online/webview/WebViewPanel.h"
#include "screens/resbar/NoticeBuildSettings.h"

namespace {

bool Holds(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Gives 0 while there is no resources system, so callers need no test of their own.
int CurrentWood() {
    ResourcesSystem* resources = ResourcesSystem::Existing();
    return resources ? resources->Wooden : 0;
}

// Turns byte channels into the 0 to 1 range: 198 becomes about 0.776 and 255 becomes 1.0, so both
// colours below are fully opaque.
constexpr engine::Color Rgba32(int r, int g, int b, int a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}
constexpr engine::Color kGainColour = Rgba32(198, 173, 113, 255);
constexpr engine::Color kLossColour = Rgba32(205, 83, 81, 255);

}  // namespace

// The first two channels share a page, and a number that matches no case gets the default one. The
// views point at string literals, so they stay valid after the call.
std::string_view ResToolPanel::NoticePage(int channel) {
    switch (static_cast<ChannelType>(channel)) {
        case ChannelType::Quenwick:
        case ChannelType::TapTap: return "notice_taptap.html";
        case ChannelType::AppStore: return "notice_appstore.html";
        case ChannelType::HuaWei: return "notice_huawei.html";
        case ChannelType::OPPO: return "notice_oppo.html";
        case ChannelType::VIVO: return "notice_vivo.html";
        case ChannelType::XiaoMi: return "notice_xiaomi.html";
        case ChannelType::Bilibili: return "notice_bilibili.html";
        case ChannelType::Meizu: return "notice_meizu.html";
        case ChannelType::UC: return "notice_uc.html";
        default: return "notice_cn.html";
    }
}

std::string ResToolPanel::NoticeUrl(int channel) { return std::string(kNoticeHost) + std::string(NoticePage(channel)); }

void ResToolPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("woodenNum", woodenNum);
    fields.ReadRef("addWood", addWood);
    fields.ReadRef("woodBtn", woodBtn);
    fields.ReadRef("storeBtn", storeBtn);
    fields.ReadRef("bagBtn", bagBtn);
    fields.ReadRef("settingBtn", settingBtn);
    fields.ReadRef("redPoint", redPoint);
    fields.ReadRef("noticeBtn", noticeBtn);
    fields.ReadRef("mT", mT);
}

// The base is given false whatever the caller asks for, so the bar appears without the panel
// tween.
void ResToolPanel::Show(const UIDataPtr& data, bool playTween) {
    (void)playTween;
    UIPanel::Show(data, false);
}

void ResToolPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    // A panel named here raises showLevel when it appears and lowers it when it goes;
    // hidePanelList works the other way round. For example, MainPanel brings the level to 1,
    // BagPanel over it to 0, which hides the bar, and closing BagPanel restores 1.
    showPanelList = {"MakeWoodenPanel", "CollectWood", "IAPPanel", "ShopPanel", "WorkPanel", "MainPanel"};
    hidePanelList = {"BagPanel",     "StudyPanel",   "StoryPanel",      "SettingPanel",
                     "MailPanel",    "OutSidePanel", "MailDetailPanel", "WebViewPanel"};
    clearPanelList = {"OutSidePanel"};
    showLevel = 0;
    const bool iap = GameInnerSetting::Instance().Iap();
    // Both shop buttons follow the same switch, while the other buttons are not touched by it.
    if (engine::Button* button = woodBtn.Get()) button->gameObject()->SetActive(iap);
    if (engine::Button* button = storeBtn.Get()) button->gameObject()->SetActive(iap);
    if (engine::Text* label = addWood.Get()) label->gameObject()->SetActive(false);

    using Listener = engine::Button::ClickListener;
    UGUIHelper::AddOnClickEvent(woodBtn.Get(), Listener::Bind(this, &ResToolPanel::OnWoodBtnClick));
    UGUIHelper::AddOnClickEvent(bagBtn.Get(), Listener::Bind(this, &ResToolPanel::OnBagBtnClick));
    UGUIHelper::AddOnClickEvent(settingBtn.Get(), Listener::Bind(this, &ResToolPanel::OnSettingBtnClick));
    UGUIHelper::AddOnClickEvent(noticeBtn.Get(), Listener::Bind(this, &ResToolPanel::OnNoticeBtnClick));
    UGUIHelper::AddOnClickEvent(storeBtn.Get(), Listener::Bind(this, &ResToolPanel::OnStoreBtnClick));
}

void ResToolPanel::RegisterUIEvent() {
    RegisterEvent(GameSystemEvents::OnPanelShow, OnEvent::Bind(this, &ResToolPanel::OnPanelShown));
    // Hiding and closing count alike, so both events lead to the same handler.
    RegisterEvent(GameSystemEvents::OnPanelHide, OnEvent::Bind(this, &ResToolPanel::OnPanelGone));
    RegisterEvent(GameSystemEvents::OnPanelClose, OnEvent::Bind(this, &ResToolPanel::OnPanelGone));
    RegisterEvent(GameSystemEvents::WoodenUpdate, OnEvent::Bind(this, &ResToolPanel::OnWoodenUpdate));
    RegisterEvent(GameSystemEvents::BuyIAPSuccess, OnEvent::Bind(this, &ResToolPanel::OnBuyIAPSuccess));
    RegisterEvent(GameSystemEvents::GetAdWood, OnEvent::Bind(this, &ResToolPanel::OnGetAdWood));
    RegisterEvent(GameSystemEvents::ChackFeedbackRedpoint, OnEvent::Bind(this, &ResToolPanel::OnFeedbackRedpoint));
    RegisterEvent(GameSystemEvents::FemaleTarrowStateUpdate,
                  OnEvent::Bind(this, &ResToolPanel::OnFemaleTarrowStateUpdate));
}

void ResToolPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    UpdateVisibility();
    // A count still running would overwrite the number set next. On show the bar takes the current
    // amount at once instead of counting up to it.
    if (mCountTween) mCountTween->Kill();
    SetShownWood(CurrentWood());
}

// The first payload entry is the panel's name; without one the event is ignored. A name on none of
// the lists leaves the level as it is.
void ResToolPanel::OnPanelShown(int, const engine::Payload& param) {
    const std::optional<std::string> name = engine::PayloadGet<std::string>(param, 0);
    if (!name) return;
    if (Holds(showPanelList, *name)) {
        ++showLevel;
        Log::I("{0} level++ {1}", *name, showLevel);
    }
    if (Holds(hidePanelList, *name)) {
        --showLevel;
        Log::I("{0} level-- {1}", *name, showLevel);
    }
    // Tested last because OutSidePanel is on the hide list too, and the fixed value has to win.
    // From level 2 it goes to 1 and then to -1; when the panel goes, the level becomes 0, so the
    // bar stays hidden until a panel of the show list appears.
    if (Holds(clearPanelList, *name)) {
        showLevel = -1;
        Log::I("{0} level=0 {1}", *name, showLevel);
    }
    UpdateVisibility();
}

// Mirrors OnPanelShown with the signs swapped, so a panel that comes and goes leaves the level
// where it was. The clear list has no part here.
void ResToolPanel::OnPanelGone(int, const engine::Payload& param) {
    const std::optional<std::string> name = engine::PayloadGet<std::string>(param, 0);
    if (!name) return;
    if (Holds(hidePanelList, *name)) {
        ++showLevel;
        Log::I("{0} level++ {1}", *name, showLevel);
    }
    if (Holds(showPanelList, *name)) {
        --showLevel;
        Log::I("{0} level-- {1}", *name, showLevel);
    }
    UpdateVisibility();
}

void ResToolPanel::UpdateVisibility() {
    engine::GameObject* object = gameObject();
    if (!object) return;
    if (showLevel > 0) {
        // The object is switched only when its state differs, so repeated events neither activate
        // it again nor replay the state below.
        if (!object->activeSelf()) object->SetActive(true);
    } else if (object->activeSelf()) {
        // Played while the animator still runs, so the bar comes back from the reset state.
        PlayArrival("gm_04");
        object->SetActive(false);
    }
}

void ResToolPanel::SetShownWood(int wood) {
    // Kept beside the text because the count tween reads its starting number from here.
    mShownWood = wood;
    if (engine::Text* text = woodenNum.Get()) text->SetText(std::to_string(wood));
}

void ResToolPanel::OnWoodenUpdate(int, const engine::Payload& param) {
    Log::I("OnColectWooden Receive OnWoodenUpdate");
    // Two running counts would write the same number in turn. The new one goes on from what is
    // displayed: if a count from 100 to 150 has reached 120 when the wood becomes 130, it runs
    // from 120 to 130.
    if (mCountTween) mCountTween->Kill();
    const engine::Ref<ResToolPanel> self(this);
    mCountTween = engine::Tweens::To<int>(
                      [self] {
                          ResToolPanel* panel = self.Get();
                          return panel ? panel->mShownWood : 0;
                      },
                      [self](const int& value) {
                          if (ResToolPanel* panel = self.Get()) panel->SetShownWood(value);
                      },
                      CurrentWood(), kCountSeconds)
                      ->SetTarget(gameObject());
    // The label needs the change itself, which the payload may lack; the number is counted either
    // way.
    if (const std::optional<int> change = engine::PayloadGet<int>(param, 0)) ShowWoodLabel(*change);
}

void ResToolPanel::ShowWoodLabel(int change) {
    engine::Text* label = addWood.Get();
    if (!label) return;
    // The former label's tweens drive the same text, so they stop before its place and colour are
    // set again.
    if (mLabelTween) mLabelTween->Kill();
    // A gain gets its plus sign by hand, while a loss brings its own minus: 5 shows as +5 and -5
    // as -5. Zero takes the loss branch.
    if (change > 0) {
        label->SetText("+" + std::to_string(change));
        label->SetColor(kGainColour);
    } else {
        label->SetText(std::to_string(change));
        label->SetColor(kLossColour);
    }
    engine::Transform* transform = label->transform();
    transform->SetLocalPosition({kLabelStartX, kLabelStartY, 0.0f});
    label->gameObject()->SetActive(true);
    const engine::Ref<engine::Text> labelRef(label);
    auto fade = engine::Tweens::To<float>(
        [labelRef] { return labelRef ? labelRef->alpha() : 0.0f; },
        [labelRef](const float& alpha) {
            if (engine::Text* text = labelRef.Get()) text->SetAlpha(alpha);
        },
        kLabelEndAlpha, kLabelSeconds);
    fade->SetTarget(label->gameObject());
    auto move = engine::Tweens::LocalMoveY(transform, kLabelEndY, kLabelSeconds);
    move->OnComplete([labelRef] {
        if (engine::Text* text = labelRef.Get()) text->gameObject()->SetActive(false);
    });
    // Join runs the fade alongside the move, and both last kLabelSeconds, so the label is hidden
    // once it has risen and faded.
    mLabelTween = engine::Tweens::MakeSequence()->Append(move)->Join(fade);
}

void ResToolPanel::PlayArrival(std::string_view state) {
    if (engine::Animator* animator = mT.Get()) animator->Play(state);
}

void ResToolPanel::OnBuyIAPSuccess(int, const engine::Payload& param) {
    engine::Animator* animator = mT.Get();
    if (!animator) return;
    animator->gameObject()->SetActive(true);
    // A payload without a number gives 0, which matches no case: the animator's object is switched
    // on, but no state is played.
    switch (engine::PayloadGetOr<int>(param, 0, 0)) {
        case 1001: animator->Play("gm_01"); break;
        case 1002: animator->Play("gm_02"); break;
        case 1003:
        case 1005: animator->Play("gm_03"); break;
        default: break;
    }
}

void ResToolPanel::OnGetAdWood(int, const engine::Payload& param) {
    const int wood = engine::PayloadGetOr<int>(param, 0, 0);
    // Stays set until grant clears it, so each path out of this method has to run grant or hand it
    // on.
    GameManager::ClickEventMask = true;
    // Runs whether or not the bar is still there: the server granted the wood.
    std::function<void()> grant = [wood] {
        if (ResourcesSystem* resources = ResourcesSystem::Existing()) resources->AddWood(wood);
        GameManager::ClickEventMask = false;
    };
    GameManager* game = GameManager::Instance();
    engine::Animator* animator = mT.Get();
    // With nothing to play the animation on, the wood is added at once.
    if (!game || !animator) {
        grant();
        return;
    }
    game->NormalPlayAndCallback(animator, "gm_01", -1.0f, std::move(grant));
}

void ResToolPanel::OnFeedbackRedpoint(int, const engine::Payload& param) {
    if (engine::GameObject* mark = redPoint.Get()) mark->SetActive(engine::PayloadGetOr<bool>(param, 0, false));
}

void ResToolPanel::OnFemaleTarrowStateUpdate(int, const engine::Payload&) {}

// The wood and the store button lead to the same panel.
void ResToolPanel::OnWoodBtnClick() { UIMgr::OpenPanel("IAPPanel", UILevel::Level2); }

void ResToolPanel::OnStoreBtnClick() { UIMgr::OpenPanel("IAPPanel", UILevel::Level2); }

void ResToolPanel::OnBagBtnClick() { UIMgr::OpenPanel("BagPanel", UILevel::Level2); }

void ResToolPanel::OnSettingBtnClick() { UIMgr::OpenPanel("SettingPanel", UILevel::Level2); }

void ResToolPanel::OnNoticeBtnClick() {
    auto data = std::make_shared<WebViewPanelData>();
    const GameSetting* setting = GameSetting::Instance();
    // Without settings the channel falls back to the one NoticePage lists first.
    data->Url = NoticeUrl(setting ? setting->channelType : static_cast<int>(ChannelType::Quenwick));
    UIMgr::OpenPanel<WebViewPanel>(UILevel::Level2, data);
}

void ResToolPanel::ClearUIComponents() {
    // Both tweens are stopped before the references to the texts they write are dropped.
    if (mCountTween) mCountTween->Kill();
    if (mLabelTween) mLabelTween->Kill();
    woodenNum = nullptr;
    addWood = nullptr;
    woodBtn = nullptr;
    storeBtn = nullptr;
    bagBtn = nullptr;
    settingBtn = nullptr;
    redPoint = nullptr;
    noticeBtn = nullptr;
    mT = nullptr;
}

// The panel takes its events through the handlers bound in RegisterUIEvent, so a message arriving
// here is only logged as an error.
void ResToolPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("ResToolPanel does not take messages: " + std::to_string(eventId));
}
