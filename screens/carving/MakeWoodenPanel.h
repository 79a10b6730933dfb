#pragma once
// The carving screen: the player picks a blank and a scent among those the
// level has unlocked in the chosen season, may add one item from the bag,
// sees the price coloured against the wood count and orders. The order goes
// to the game manager as MakeWooden; its success (SendMakeEventSuccess)
// plays the two-stage animation and closes the panel behind a fade.
//
// Once the success sequence has begun, the make button and a second success
// are ignored, so one order plays out once. The delayed close and the tap
// mask's clearing still run after the panel is gone: the mask is cleared,
// the close is skipped.
//
// Template fields (references): "closeBtn", "makeBtn", "embryoBtn",
// "perfumeBtn", "attachmentBtn", "EmptyBtn", "itemDescBtn" (buttons);
// "woodenList" (recycling list view, cell template "WoodenItem"),
// "listRect" (the sliding list's rectangle), "listTitle", "perfumeBtnName",
// "requireNum", "itemDesc" (texts); "seasonTab" (tab group), "season1Btn",
// "season2Btn" (tab buttons); "embryoIcon", "perfumeIcon", "attachmentIcon",
// "flyImage" (images); "selectImage" (object); "makeAnim", "makeSucAnim"
// (animators).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/Attachment.h"
#include "core/tables/rows/Item.h"
#include "core/tables/rows/WoodCarving.h"
#include "engine/anim/Animator.h"
#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/scroll/RecyclingListView.h"
#include "framework/panel/UIPanel.h"
#include "framework/widgets/TableBtn.h"
#include "framework/widgets/TableGroup.h"

class MakeWoodenPanelData : public UIPanelData {
public:
    std::vector<WoodCarving> woodList;
    std::vector<WoodCarving> perfumeList;
    std::vector<WoodCarving> woodList2;
    std::vector<WoodCarving> perfumeList2;
};

class MakeWoodenPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "MakeWoodenPanel";
    static constexpr std::string_view kCellTemplate = "WoodenItem";
    static constexpr float kListHiddenY = -500.0f;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kFlySeconds = 0.2f;
    static constexpr float kCloseDelaySeconds = 1.0f;
    static constexpr float kMaskClearSeconds = 0.2f;
    static constexpr int kSureItemId = 50001;

    // List modes.
    static constexpr int kModeItems = 0;
    static constexpr int kModeBlanks = 1;
    static constexpr int kModeScents = 2;
    static constexpr int kModeClosed = -1;

    int woodSelectIdx = -1;
    int perfumeSelectIdx = -1;
    int attachSelectIdx = -1;
    int curSelectIdx = 0;
    int SelectAttachment = kModeClosed;
    int _CurrentSeason = 1;
    std::optional<WoodCarving> wood;
    std::optional<WoodCarving> perfume;
    std::optional<Item> attachment;
    std::vector<Attachment> att;
    std::vector<WoodCarving> showItems;
    std::optional<WoodCarving> _WoodCarving;
    std::shared_ptr<MakeWoodenPanelData> mData;

    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::RecyclingListView> woodenList;
    engine::Ref<engine::RectTransform> listRect;
    engine::Ref<engine::Text> listTitle;
    engine::Ref<TableGroup> seasonTab;
    engine::Ref<TableBtn> season1Btn;
    engine::Ref<TableBtn> season2Btn;
    engine::Ref<engine::Button> embryoBtn;
    engine::Ref<engine::Image> embryoIcon;
    engine::Ref<engine::Button> perfumeBtn;
    engine::Ref<engine::Image> perfumeIcon;
    engine::Ref<engine::Text> perfumeBtnName;
    engine::Ref<engine::Button> attachmentBtn;
    engine::Ref<engine::Image> attachmentIcon;
    engine::Ref<engine::Button> makeBtn;
    engine::Ref<engine::Animator> makeAnim;
    engine::Ref<engine::Animator> makeSucAnim;
    engine::Ref<engine::Text> requireNum;
    engine::Ref<engine::Image> flyImage;
    engine::Ref<engine::GameObject> selectImage;
    engine::Ref<engine::Button> EmptyBtn;
    engine::Ref<engine::Text> itemDesc;
    engine::Ref<engine::Button> itemDescBtn;

    int WoodSelectIdx() const { return woodSelectIdx; }
    int PerfumeSelectIdx() const { return perfumeSelectIdx; }
    int AttachSelectIdx() const { return attachSelectIdx; }
    // The success sequence has begun (the order was accepted).
    bool IsFinishing() const { return mFinishing; }
    // The price of the chosen blank and scent.
    int Price() const;

    void OnCloseBtnClick();
    void OnMakeBtnClick();
    void OnEmbryoBtnClick();
    void OnPerfumeBtnClick();
    void OnAttachmentBtnClick();
    void OnEmptyBtnClick();
    void OnItemDescBtnClick();
    void OnSeason1BtnClick();
    void OnSeason2BtnClick();
    void OnWoodenItemClick(int index, const std::any& clickData);
    void UpdateRequire();
    // Starts the success sequence as if the order's success had arrived.
    void CalledByEditor();

    engine::ListCell* OnGetWoodenItem(engine::RecyclingListView& list, int index);

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void RegisterUIEvent() override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;
    void Update() override;

private:
    void OnWoodenUpdate(int key, const engine::Payload& param);
    void OnItemTips(int key, const engine::Payload& param);
    void OnMakeSuccess(int key, const engine::Payload& param);
    void OnSeasonTab(int index);

    void OpenList(int mode, engine::Image* slotIcon);
    void FillList(int mode);
    int RowCount() const;
    void SetListY(float y);
    float ListY() const;
    void SlideList(float y, std::function<void()> done);
    void FlyTo(engine::Image* from, engine::Image* slotIcon, int iconId);
    void ShowIcon(engine::Image* image, int iconId);
    void ChangeSeason(int season, int tab, int labelDoc);
    void SendOrder(int price);
    void StartSuccess();
    const std::vector<WoodCarving>& BlankRows() const;
    const std::vector<WoodCarving>& ScentRows() const;

    bool mFinishing = false;
    engine::TweenPtr mSlideTween;
    engine::TweenPtr mFlyTween;
};
