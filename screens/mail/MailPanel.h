#pragma once
// The mail list: the visitors' letters (tab 0) and the system mails (tab 1),
// each in a recycling list whose cells scale, fade and shift with their
// distance from the snap centre. Tapping a sealed letter lifts it out of
// the list into the opening view, where it is opened for an advertisement
// (with wood) or torn open; an opened letter or a system mail opens the
// detail screen. The close button backs out of the opening view, else hides
// the list.
//
// Template fields: "tableGroup" (with a canvas group), "visitorBtn",
// "systemBtn", "visitorMailList", "systemMailList" (recycling lists whose
// cell templates are "VisitorMailItem" or "SystemMailItem" and "EmptyItem"),
// "closeBtn", "chooseMail", "chooseTitle", "chooseSeal", "chooseIcon",
// "chooseBtnGroup", "consume", "count", "openBtn", "destroyBtn";
// "testHeight", "ListHeight", "PosCurve", "ScaleCurve", "AlphaCurve".
#include <any>
#include <optional>
#include <string_view>
#include <vector>

#include "core/records/SystemMail.h"
#include "core/records/VisitorMail.h"
#include "engine/core/object/Ref.h"
#include "engine/core/tween/AnimationCurve.h"
#include "engine/core/tween/Tween.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/scroll/RecyclingListView.h"
#include "framework/panel/UIPanel.h"
#include "framework/widgets/TableGroup.h"

class MailPanelData : public UIPanelData {};

class MailPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "MailPanel";
    static constexpr std::string_view kVisitorCell = "VisitorMailItem";
    static constexpr std::string_view kSystemCell = "SystemMailItem";
    static constexpr std::string_view kEmptyCell = "EmptyItem";
    // Wood shown on the advertisement button of a sealed letter.
    static constexpr int kAdWoodId = 1057;
    // The toast after an advertisement opened a letter: "{0}" is the wood.
    static constexpr int kAdWoodToastDoc = 923;
    static constexpr int kAdWoodToastAmount = 50;
    static constexpr const char* kOpenedSound = "Alt_06";
    static constexpr float kLiftSeconds = 0.5f;
    static constexpr float kLift = 100.0f;
    static constexpr engine::Vector2 kTearWithAdPosition{-107.0f, -248.0f};
    static constexpr engine::Vector2 kTearAlonePosition{0.0f, -248.0f};

    std::vector<std::optional<VisitorMailDetail>> visitorMails;
    std::vector<std::optional<SystemMailDetail>> systemMails;
    bool EnableSnap = true;
    VisitorMailDetail _VisitorMailDetail;
    int CurTable = -1;
    int testHeight = 0;
    int ListHeight = 1205;
    engine::AnimationCurve PosCurve;
    engine::AnimationCurve ScaleCurve;
    engine::AnimationCurve AlphaCurve;

    engine::Ref<TableGroup> tableGroup;
    engine::Ref<engine::Button> visitorBtn;
    engine::Ref<engine::Button> systemBtn;
    engine::Ref<engine::RecyclingListView> visitorMailList;
    engine::Ref<engine::RecyclingListView> systemMailList;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::RectTransform> chooseMail;
    engine::Ref<engine::Text> chooseTitle;
    engine::Ref<engine::Image> chooseSeal;
    engine::Ref<engine::Image> chooseIcon;
    engine::Ref<engine::CanvasGroup> chooseBtnGroup;
    engine::Ref<engine::Image> consume;
    engine::Ref<engine::Text> count;
    engine::Ref<engine::Button> openBtn;
    engine::Ref<engine::Button> destroyBtn;

    void InitData();
    void SetVisitorTable(bool moveToStart);
    void SetSystemTable(bool moveToStart);
    void SetNormal();

    void OnVisitorItemClick(int index, const std::any& clickData);
    void OnSystemItemClick(int index, const std::any& clickData);
    void OnVisitorBtnClick();
    void OnSystemBtnClick();
    void OnOpenBtnClick();
    void OnDestroyBtnClick();
    void OnCloseBtnClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void InitUI(const UIDataPtr& data) override;
    void RegisterUIEvent() override;
    void LateUpdate() override;

private:
    engine::ListCell* OnGetVisitorItemByIndex(engine::RecyclingListView& list, int index);
    engine::ListCell* OnGetSystemItemByIndex(engine::RecyclingListView& list, int index);
    void UpdateSnapLook(engine::RecyclingListView& list);
    void Refresh();
    void StopOpening();
    void OpenLetterDetail(int letterId);
    bool LetterStillThere(int letterId) const;

    std::vector<engine::TweenPtr> opening_;
    engine::Ref<engine::RectTransform> liftedRoot_;
};
