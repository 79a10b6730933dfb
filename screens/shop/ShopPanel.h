#pragma once
// The travelling merchant's shop, opened over the backyard. Offers stand in
// rows of three; a tap on one slides up a sheet with the item, how many the
// player owns, the wood price and, when the wood falls short of the price
// but reaches the advertisement price, a purchase after an advertisement.
// The game manager carries purchases out with the server; the shop redraws
// when the goods list changes, hides itself once everything is sold and
// reports closing and selling out to the backyard through its callbacks.
//
// An offer counts as bought only when the server's answer marked it sold.
// While an advertisement purchase is under way its button takes no second
// tap; choosing an offer again or a new goods list frees it. Every change of
// offer slides the sheet out and in again with one tween at a time.
//
// Template fields (references): "closeBtn", "emptyBtn", "buyBtn",
// "adBuyBtn" (buttons), "listView" (recycling list of "MultiListItem" rows),
// "tipsRoot" (the sheet), "icon", "chooseImg" (images), "itemName",
// "itemDesc", "ownNum", "desc" (texts: the price on the buy button).
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/records/Goods.h"
#include "core/tables/rows/GoodsItem.h"
#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/scroll/RecyclingListView.h"
#include "framework/panel/UIPanel.h"
#include "screens/shop/ShopPanelData.h"

class ShopPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = ShopPanelData::kPanelName;
    static constexpr int ItemCountPerRow = 3;
    static constexpr float kSheetHiddenY = -364.0f;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr int kOwnedDoc = 3;
    static constexpr int kConfirmDoc = 553;
    static constexpr int kTooLittleWoodDoc = 611;

    std::vector<Goods> _GoodsList;
    bool _Bought = false;
    Goods _Goods;
    std::optional<GoodsItem> _Item;
    engine::Ref<engine::GameObject> chooseItem;

    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> emptyBtn;
    engine::Ref<engine::RecyclingListView> listView;
    engine::Ref<engine::RectTransform> tipsRoot;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> itemName;
    engine::Ref<engine::Text> itemDesc;
    engine::Ref<engine::Text> ownNum;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::Text> desc;
    engine::Ref<engine::Button> adBuyBtn;
    engine::Ref<engine::Image> chooseImg;

    void OnShopItemClick(int index, const engine::Ref<engine::GameObject>& iconObject);
    void OnBuyBtnClick();
    void OnAdBuyBtnClick();
    void OnEmptyBtnClick();
    void OnCloseBtnClick();
    // Slides the sheet out (when shown) and in again for the chosen offer.
    void SetItemDetail();
    // Whether the advertisement purchase is offered for the chosen offer now.
    bool AdBuyOffered() const;
    bool SheetShown() const;

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void RegisterUIEvent() override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    void OnGoodsListChanged(int key, const engine::Payload& param);
    void OnBuyShopItem(int key, const engine::Payload& param);
    engine::ListCell* ProvideRow(engine::RecyclingListView& list, int index);
    // A new showing starts at the top; a changed list keeps its place.
    void Redraw(bool fromTop);
    void FillSheet();
    void SlideSheet(float y, std::function<void()> arrived);
    void HideSheet();
    void SetSheetY(float y);
    const Goods* Current(int goodsItemId) const;

    std::shared_ptr<ShopPanelData> mData;
    engine::TweenPtr mSlide;
    // The wood purchase sent and not yet answered, and the advertisement one.
    std::optional<int> mWoodBuyPending;
    bool mAdBuyPending = false;
};
