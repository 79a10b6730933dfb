#pragma once
// The bag: the owned items, three to a row, and a detail sheet for the
// chosen one that slides in from below. A usable item is used from the
// sheet while the old man is working or resting; the time-skip item then
// plays its effect and restarts the game once.
//
// The choice marker lives inside the row of the chosen cell; as rows are
// recycled for other items the marker follows the chosen item, never the
// row object. One use is asked of the server at a time.
//
// Template fields (references): "closeBtn", "EmptyBtn", "useBtn" (buttons),
// "bagList" (recycling list view, row template "MultiListItem"),
// "tipsRoot" (the sheet's rectangle), "icon" (image), "itemName",
// "itemDesc", "ownNum" (texts), "chooseImg" (object), "sL" (animator).
#include <any>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/records/Attachment.h"
#include "core/tables/rows/Item.h"
#include "engine/anim/Animator.h"
#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/scroll/RecyclingListView.h"
#include "framework/panel/UIPanel.h"

class BagPanelData : public UIPanelData {};

class BagPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "BagPanel";
    static constexpr std::string_view kRowTemplate = "MultiListItem";
    static constexpr int ItemCountPerRow = 3;
    static constexpr float kSheetHiddenY = -300.0f;
    static constexpr float kSheetSeconds = 0.3f;
    static constexpr float kRestartDelaySeconds = 0.1f;
    // A use whose answer never came (a failure runs no completion) stops
    // blocking the next one after the waiting overlay's own time-out.
    static constexpr float kUseGuardSeconds = 30.0f;

    std::vector<Attachment> bagList;
    std::function<void(const Attachment&)> ItemDetailShow;
    std::optional<Item> _Item;
    engine::Ref<engine::GameObject> chooseItem;

    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> EmptyBtn;
    engine::Ref<engine::RecyclingListView> bagListView;
    engine::Ref<engine::RectTransform> tipsRoot;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> itemName;
    engine::Ref<engine::Text> itemDesc;
    engine::Ref<engine::Text> ownNum;
    engine::Ref<engine::Button> useBtn;
    engine::Ref<engine::GameObject> chooseImg;
    engine::Ref<engine::Animator> sL;

    // The entry whose sheet is up or coming, -1 for none.
    int ChosenIndex() const { return mChosen; }
    bool IsRestarting() const { return mRestarting; }

    void OnCloseBtnClick();
    void OnEmptyBtnClick();
    void OnUseBtnClick();
    void OnBagItemClick(int index, const std::any& clickData);
    void SetItemDetail(const Attachment& entry);

    engine::ListCell* ProvideRow(engine::RecyclingListView& list, int row);

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void RegisterUIEvent() override;
    void OnShow(const UIDataPtr& data) override;
    void OnBeforeDestroy() override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    void OnSpecialItemUsed(int key, const engine::Payload& param);
    void FillDetail(const Attachment& entry);
    void OpenDetail(const Attachment& entry);
    void SetSheetY(float y);
    float SheetY() const;
    void SlideSheet(float y, std::function<void()> done);
    void PlaceMarker(engine::GameObject* iconObject);
    void ConfirmUse(int itemId);

    int mChosen = -1;
    bool mUsing = false;
    bool mRestarting = false;
    engine::TweenPtr mSheetTween;
    engine::TweenPtr mUseGuard;
};
