/*
 * Runs the merchant's shop: offers laid out several to a list row, and a detail sheet that slides
 * in for the tapped one. A tap copies the offer into _Goods and its table row into _Item, which
 * the sheet and both buy buttons then read. Buying only sends an event; the outcome is read from
 * the next list in OnGoodsListChanged, which redraws, settles the pending purchases and closes the
 * panel when nothing is left for sale. All sheet movement goes through the one tween mSlide, so a
 * new slide first kills the running one.
 */
#include "screens/shop/ShopPanel.h"

#include <stdexcept>
#include <string>

#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/tables/DocModel.h"
#include "core/tables/models/GoodsItemModel.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/util/UGUIHelper.h"
#include "framework/widgets/ItemDataView.h"
#include "online/bridge/AdManager.h"
#include "screens/shop/ShopItem.h"

namespace {

constexpr std::string_view kTag = "[ ShopPanel:]";
// The list must know a template of this name whose cell is a MultiDataItem; ProvideRow returns any
// other cell unfilled.
constexpr std::string_view kRowTemplate = "MultiListItem";
const engine::Color kTooDear{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kAffordable{0.0f, 1.0f, 0.0f, 1.0f};

// Counts as 0 while there is no resources system, so anything with a price above 0 is then too
// dear.
int Wood() {
    const ResourcesSystem* resources = ResourcesSystem::Existing();
    return resources ? resources->Wooden : 0;
}

std::string DocText(int id) { return DocModel::Instance().GetDocFastById(id); }

}  // namespace

void ShopPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("closeBtn", closeBtn);
    fields.ReadRef("emptyBtn", emptyBtn);
    fields.ReadRef("listView", listView);
    fields.ReadRef("tipsRoot", tipsRoot);
    fields.ReadRef("icon", icon);
    fields.ReadRef("itemName", itemName);
    fields.ReadRef("itemDesc", itemDesc);
    fields.ReadRef("ownNum", ownNum);
    fields.ReadRef("buyBtn", buyBtn);
    fields.ReadRef("desc", desc);
    fields.ReadRef("adBuyBtn", adBuyBtn);
    fields.ReadRef("chooseImg", chooseImg);
}

void ShopPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    using Listener = engine::Button::ClickListener;
    UGUIHelper::AddOnClickEvent(closeBtn.Get(), Listener::Bind(this, &ShopPanel::OnCloseBtnClick));
    UGUIHelper::AddOnClickEvent(emptyBtn.Get(), Listener::Bind(this, &ShopPanel::OnEmptyBtnClick));
    UGUIHelper::AddOnClickEvent(buyBtn.Get(), Listener::Bind(this, &ShopPanel::OnBuyBtnClick));
    UGUIHelper::AddOnClickEvent(adBuyBtn.Get(), Listener::Bind(this, &ShopPanel::OnAdBuyBtnClick));
    if (engine::RecyclingListView* list = listView.Get()) {
        // The list starts with no rows; Redraw sets the real count. The callback holds a Ref
        // instead of this, so it finds null and gives no row once the panel is gone.
        list->Initialize(0, [self = engine::Ref<ShopPanel>(this)](engine::RecyclingListView& view, int index) {
            ShopPanel* panel = self.Get();
            return panel ? panel->ProvideRow(view, index) : nullptr;
        });
    }
}

void ShopPanel::RegisterUIEvent() {
    RegisterEvent(GameSystemEvents::ShopGoodsListUpdate, OnEvent::Bind(this, &ShopPanel::OnGoodsListChanged));
    // The panel also listens to the event it sends from OnBuyBtnClick; that is how the purchase
    // becomes pending.
    RegisterEvent(GameSystemEvents::BuyShopItem, OnEvent::Bind(this, &ShopPanel::OnBuyShopItem));
}

void ShopPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    mData = DataAs<ShopPanelData>(data);
    if (!mData) mData = std::make_shared<ShopPanelData>();
    // A copy: later updates replace _GoodsList and leave the opening data as it was.
    _GoodsList = mData->goodsList;
    // Purchase state is cleared on each opening, so CloseCallback reports only what was bought
    // since then.
    _Bought = false;
    mWoodBuyPending.reset();
    mAdBuyPending = false;
    HideSheet();
    Redraw(true);
    if (engine::Image* marker = chooseImg.Get()) marker->gameObject()->SetActive(false);
}

void ShopPanel::Redraw(bool fromTop) {
    engine::RecyclingListView* list = listView.Get();
    if (!list) return;
    const int count = static_cast<int>(_GoodsList.size());
    // Rounds up to whole rows: with 4 offers to a row, 9 offers give (9 + 3) / 4 = 3 rows.
    list->SetItemCount((count + ItemCountPerRow - 1) / ItemCountPerRow, fromTop);
    // A sale can change an offer's state without changing the row count, so the visible cells are
    // refilled as well.
    list->RefreshShownCells();
}

engine::ListCell* ShopPanel::ProvideRow(engine::RecyclingListView& list, int index) {
    engine::ListCell* cell = list.NewCell(kRowTemplate);
    auto* row = dynamic_cast<MultiDataItem*>(cell);
    if (!row) return cell;
    // NewCell can hand back a row that was set up before; the flag keeps InitItem to one run for
    // each row.
    if (!row->initialized()) {
        row->InitItem();
        row->SetInitialized();
    }
    for (int k = 0; k < static_cast<int>(row->items.size()); ++k) {
        auto* item = dynamic_cast<ShopItem*>(row->items[static_cast<std::size_t>(k)].Get());
        if (!item) continue;
        const int offer = index * ItemCountPerRow + k;
        // Hides the places after the last offer and any the template has beyond ItemCountPerRow.
        // With 4 to a row and 9 offers, row 2 shows offer 8 at k 0 and hides k 1 to 3.
        const bool shown = k < ItemCountPerRow && offer < static_cast<int>(_GoodsList.size());
        item->gameObject()->SetActive(shown);
        if (!shown) continue;
        // The -1 means no selected cell: the choice is shown by the panel's own marker, not by the
        // cells.
        item->SetItemData(std::any(_GoodsList[static_cast<std::size_t>(offer)]), offer, -1);
        // Assigned, not added, so a reused cell has one handler, the current one.
        item->onItemClick = [self = engine::Ref<ShopPanel>(this)](int tapped, const std::any& clickData) {
            ShopPanel* panel = self.Get();
            const auto* iconObject = std::any_cast<engine::Ref<engine::GameObject>>(&clickData);
            if (panel) panel->OnShopItemClick(tapped, iconObject ? *iconObject : engine::Ref<engine::GameObject>());
        };
    }
    return cell;
}

// Finds the offer as it stands in the latest list; the first match wins. The pointer leads into
// _GoodsList and is no longer valid once that list is replaced.
const Goods* ShopPanel::Current(int goodsItemId) const {
    for (const Goods& goods : _GoodsList) {
        if (goods.goodsItemId == goodsItemId) return &goods;
    }
    return nullptr;
}

void ShopPanel::OnShopItemClick(int index, const engine::Ref<engine::GameObject>& iconObject) {
    // The index comes from a cell, so it is checked against the list as it is now.
    if (index < 0 || index >= static_cast<int>(_GoodsList.size())) return;
    _Goods = _GoodsList[static_cast<std::size_t>(index)];
    const GoodsItem* row = GoodsItemModel::Instance().GetGoodsItemById(_Goods.goodsItemId);
    _Item = row ? std::optional<GoodsItem>(*row) : std::nullopt;
    // Choosing an offer lifts the lock left by an earlier ad purchase.
    mAdBuyPending = false;
    chooseItem = iconObject;
    engine::Image* marker = chooseImg.Get();
    engine::GameObject* picked = iconObject.Get();
    if (marker && picked) {
        engine::Transform* markerTransform = marker->transform();
        marker->gameObject()->SetActive(true);
        // The marker is put on the icon first and then moved under the icon's grandparent, so that
        // it belongs to the same branch as the offer. As last sibling it is drawn over the others
        // there.
        markerTransform->SetPosition(picked->transform()->position());
        engine::Transform* parent = picked->transform()->parent();
        engine::Transform* grandparent = parent ? parent->parent() : nullptr;
        if (grandparent) markerTransform->SetParent(grandparent, true);
        markerTransform->SetAsLastSibling();
    }
    SetItemDetail();
}

// A sheet that is still sliding out is active and so counts as shown.
bool ShopPanel::SheetShown() const {
    const engine::RectTransform* sheet = tipsRoot.Get();
    return sheet && sheet->gameObject()->activeSelf();
}

void ShopPanel::SetSheetY(float y) {
    if (engine::RectTransform* sheet = tipsRoot.Get()) sheet->SetAnchoredPosition({0.0f, y});
}

// Moves the sheet from wherever it is now to y and runs arrived at the end. Because the start is
// read from the sheet, a slide that replaces an unfinished one goes on without a jump. The
// callbacks hold a Ref, so they do nothing once the sheet is gone.
void ShopPanel::SlideSheet(float y, std::function<void()> arrived) {
    if (mSlide) mSlide->Kill();
    mSlide.reset();
    engine::RectTransform* sheet = tipsRoot.Get();
    if (!sheet) return;
    const engine::Ref<engine::RectTransform> target(sheet);
    mSlide = engine::Tweens::To<float>([target] { return target ? target->anchoredPosition().y : 0.0f; },
                                       [target](const float& value) {
                                           if (target) target->SetAnchoredPosition({0.0f, value});
                                       },
                                       y, kSlideSeconds);
    mSlide->SetTarget(sheet);
    if (arrived) mSlide->OnComplete(std::move(arrived));
}

// The immediate form of hiding, without a slide, for when the panel opens.
void ShopPanel::HideSheet() {
    if (mSlide) mSlide->Kill();
    mSlide.reset();
    SetSheetY(kSheetHiddenY);
    if (engine::RectTransform* sheet = tipsRoot.Get()) sheet->gameObject()->SetActive(false);
}

// Brings in the sheet for the offer just chosen. If one is already out, it slides away first and
// is filled only after that, so the old offer's text does not change in view.
void ShopPanel::SetItemDetail() {
    const engine::Ref<ShopPanel> self(this);
    auto open = [self] {
        ShopPanel* panel = self.Get();
        if (!panel) return;
        panel->FillSheet();
        panel->SetSheetY(kSheetHiddenY);
        if (engine::RectTransform* sheet = panel->tipsRoot.Get()) sheet->gameObject()->SetActive(true);
        panel->SlideSheet(0.0f, {});
    };
    if (!SheetShown()) {
        open();
        return;
    }
    SlideSheet(kSheetHiddenY, [self, open] {
        ShopPanel* panel = self.Get();
        if (!panel) return;
        if (engine::RectTransform* sheet = panel->tipsRoot.Get()) sheet->gameObject()->SetActive(false);
        open();
    });
}

// The ad purchase is for a player who can pay the lower price but not the full one. With consume
// 100 and adConsume 60 it is offered from 60 to 99 wood, and not at 59 or 100. It also needs the
// offer unsold, an ad ready and purchases left in buygoodstimes.
bool ShopPanel::AdBuyOffered() const {
    if (!_Item) return false;
    // Looked up by id because _Goods is a copy from the moment of the tap and may hold an old
    // state.
    const Goods* offer = Current(_Goods.goodsItemId);
    const int wood = Wood();
    const AdManager* ads = AdManager::Instance();
    const GameManager* game = GameManager::Instance();
    return offer && offer->state == 0 && _Item->adConsume <= wood && wood < _Item->consume && ads && ads->IsReady() &&
           game && game->buygoodstimes > 0;
}

// Fills the sheet from _Item and the current list. It is run again after a list update, so the
// buttons follow the new state of the same offer.
void ShopPanel::FillSheet() {
    if (!_Item) return;
    const DocModel& docs = DocModel::Instance();
    if (engine::Text* text = itemDesc.Get()) text->SetText(docs.GetDocFastById(_Item->desc));
    if (engine::Image* picture = icon.Get()) {
        AtlasManager* atlases = AtlasManager::Instance();
        picture->SetSprite(atlases ? atlases->GetIconById(_Item->icon) : nullptr);
        picture->SetNativeSize();
    }
    if (engine::Text* text = itemName.Get()) text->SetText(docs.GetDocFastById(_Item->name));
    // Stays 0 when the player has none; otherwise the first matching entry gives the number.
    int owned = 0;
    if (const GameManager* game = GameManager::Instance()) {
        for (const Attachment& entry : game->GetAttachmentList(true)) {
            if (entry.itemid == _Item->itemid) {
                owned = entry.num;
                break;
            }
        }
    }
    if (engine::Text* text = ownNum.Get()) text->SetText(docs.GetFormat(kOwnedDoc, owned));

    const Goods* offer = Current(_Goods.goodsItemId);
    const bool forSale = offer && offer->state == 0;
    const int wood = Wood();
    // Too little wood does not hide the button: the price turns red, and OnBuyBtnClick explains
    // the shortage.
    if (engine::Button* button = buyBtn.Get()) button->gameObject()->SetActive(forSale);
    if (engine::Text* price = desc.Get()) {
        price->SetText(std::to_string(_Item->consume));
        price->SetColor(wood < _Item->consume ? kTooDear : kAffordable);
    }
    const AdManager* ads = AdManager::Instance();
    const GameManager* game = GameManager::Instance();
    Log::I(std::string(kTag) + "{0} {1} {2} {3} {4}", wood, _Item->adConsume, _Item->consume, ads && ads->IsReady(),
           game ? game->buygoodstimes : 0);
    if (engine::Button* button = adBuyBtn.Get()) {
        button->gameObject()->SetActive(AdBuyOffered());
        button->SetInteractable(!mAdBuyPending);
    }
}

void ShopPanel::OnBuyBtnClick() {
    if (!_Item) return;
    const std::string title(MessageBox::kDefaultTitle);
    // Tested at the tap, since the wood may have changed after the sheet was filled.
    if (Wood() < _Item->consume) {
        MessageBox::Show(title, DocText(kTooLittleWoodDoc));
        return;
    }
    const DocModel& docs = DocModel::Instance();
    const std::string content = docs.GetFormat(kConfirmDoc, docs.GetDocFastById(_Item->name));
    // The box answers later, so it gets its own copy; choosing another offer in between does not
    // change what is bought.
    const Goods chosen = _Goods;
    MessageBox::ShowWithCancel(title, content, DocText(MessageBox::kOkDocId), DocText(MessageBox::kCancelDocId),
                               [self = engine::Ref<ShopPanel>(this), chosen](MsgBoxBtnType button) {
                                   ShopPanel* panel = self.Get();
                                   if (button != MsgBoxBtnType::OK || !panel) return;
                                   // Only asks for the purchase; no wood is taken and no offer
                                   // marked here.
                                   KEventSystem::SendEvent(GameSystemEvents::BuyShopItem, engine::Payload{chosen});
                               });
}

void ShopPanel::OnBuyShopItem(int, const engine::Payload& param) {
    // Counted as bought once the server's answer marks the offer sold.
    if (const Goods* goods = engine::PayloadPtr<Goods>(param, 0)) mWoodBuyPending = goods->goodsItemId;
}

void ShopPanel::OnAdBuyBtnClick() {
    // Tested again because the ad, the wood or the offer may have changed since the button was
    // drawn.
    if (mAdBuyPending || !AdBuyOffered()) return;
    // Set before the event is sent, which blocks a second tap; a list update that comes during the
    // sending can still clear it.
    mAdBuyPending = true;
    if (engine::Button* button = adBuyBtn.Get()) button->SetInteractable(false);
    KEventSystem::SendEvent(GameSystemEvents::AdBuyShopItem, engine::Payload{_Goods});
}

void ShopPanel::OnGoodsListChanged(int, const engine::Payload& param) {
    const auto* list = engine::PayloadPtr<std::vector<Goods>>(param, 0);
    if (!list) return;
    // Any update puts away the marker and the sheet, since the offers under them may have changed.
    OnEmptyBtnClick();
    _GoodsList = *list;
    if (mWoodBuyPending) {
        // Must follow the assignment above: the purchase counts only if the new list shows that
        // offer sold. The wait ends here either way.
        const Goods* bought = Current(*mWoodBuyPending);
        if (bought && bought->state != 0) _Bought = true;
        mWoodBuyPending.reset();
    }
    mAdBuyPending = false;
    Redraw(false);
    // The sheet is still sliding out, so its buttons are brought up to date too.
    FillSheet();
    // One unsold offer keeps the shop open. An empty list passes through the loop and counts as
    // sold out.
    for (const Goods& goods : _GoodsList) {
        if (goods.state == 0) return;
    }
    if (mData && mData->SellOutCallback) {
        // Called through a copy, so the function stays alive even if the callback leads to mData
        // being replaced. CloseCallback is not run on this path.
        const std::function<void()> soldOut = mData->SellOutCallback;
        soldOut();
    }
    UIMgr::HidePanel<ShopPanel>();
}

// Puts the selection away, for a tap beside the sheet as well as for a list update. The marker
// goes at once; the sheet stays active until its slide has ended, or the movement would not be
// seen.
void ShopPanel::OnEmptyBtnClick() {
    if (engine::Image* marker = chooseImg.Get()) marker->gameObject()->SetActive(false);
    const engine::Ref<ShopPanel> self(this);
    SlideSheet(kSheetHiddenY, [self] {
        ShopPanel* panel = self.Get();
        if (!panel) return;
        if (engine::RectTransform* sheet = panel->tipsRoot.Get()) sheet->gameObject()->SetActive(false);
    });
}

void ShopPanel::OnCloseBtnClick() {
    if (mData && mData->CloseCallback) {
        const std::function<void(bool)> closed = mData->CloseCallback;
        // Tells the opener whether a wood purchase was confirmed while the shop was open.
        closed(_Bought);
    }
    UIMgr::HidePanel<ShopPanel>();
}

void ShopPanel::ClearUIComponents() {
    using Listener = engine::Button::ClickListener;
    // The listeners come off before the references are cleared, because afterwards Get would no
    // longer find the buttons.
    UGUIHelper::RemoveListener(closeBtn.Get(), Listener::Bind(this, &ShopPanel::OnCloseBtnClick));
    UGUIHelper::RemoveListener(emptyBtn.Get(), Listener::Bind(this, &ShopPanel::OnEmptyBtnClick));
    UGUIHelper::RemoveListener(buyBtn.Get(), Listener::Bind(this, &ShopPanel::OnBuyBtnClick));
    UGUIHelper::RemoveListener(adBuyBtn.Get(), Listener::Bind(this, &ShopPanel::OnAdBuyBtnClick));
    // Stops the slide before the sheet's reference is dropped.
    if (mSlide) mSlide->Kill();
    closeBtn = nullptr;
    emptyBtn = nullptr;
    listView = nullptr;
    tipsRoot = nullptr;
    icon = nullptr;
    itemName = nullptr;
    itemDesc = nullptr;
    ownNum = nullptr;
    buyBtn = nullptr;
    desc = nullptr;
    adBuyBtn = nullptr;
    chooseImg = nullptr;
    chooseItem = nullptr;
}

void ShopPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    // The shop is driven by clicks and registered events; a message is logged as an error and
    // dropped.
    Log::E("ShopPanel does not take messages: " + std::to_string(eventId));
}
