/*
 * Runs the bag screen: OnShow takes a fresh list of owned items, ProvideRow lays it out in
 * recycled rows, and a tap on a cell moves the marker and slides the detail sheet in. Using an
 * item goes from the sheet through a confirmation box to the game manager, and the SpecialItemUsed
 * event then starts the effect and the restart. mChosen ties the list to the marker, and
 * mSheetTween is the one slide that may move the sheet. Delayed callbacks hold the panel through a
 * Ref and check it before use.
 */
#include "screens/bag/BagPanel.h"

#include <memory>

#include "core/audio/AudioManager.h"
#include "core/game/GameManager.h"
#include "core/records/StateTypes.h"
#include "core/tables/DocModel.h"
#include "core/tables/models/ItemModel.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageTips.h"
#include "framework/util/UGUIHelper.h"
#include "screens/bag/BagListItem.h"

namespace {

constexpr int kOwnedDoc = 3;
constexpr int kOnlyWhileCarvingDoc = 551;
constexpr int kUseQuestionDoc = 552;

std::string DocText(int id) { return DocModel::Instance().GetDocFastById(id); }

// Reads the state at the moment of the call; without a game manager or its GameInfo the answer is
// false, so using an item is refused.
bool OldManBusy() {
    GameManager* game = GameManager::Instance();
    if (!game || !game->GameInfo) return false;
    const int state = game->GameInfo->OMState;
    return state == static_cast<int>(OldManStateType::Work) || state == static_cast<int>(OldManStateType::Rest);
}

// Whether the object lies under the root (the root itself included).
bool IsUnder(const engine::Transform* object, const engine::Transform* root) {
    for (const engine::Transform* at = object; at; at = at->parent()) {
        if (at == root) return true;
    }
    return false;
}

}  // namespace

void BagPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("closeBtn", closeBtn);
    fields.ReadRef("EmptyBtn", EmptyBtn);
    // The template field "bagList" is the list view; the member called bagList is the item data.
    fields.ReadRef("bagList", bagListView);
    fields.ReadRef("tipsRoot", tipsRoot);
    fields.ReadRef("icon", icon);
    fields.ReadRef("itemName", itemName);
    fields.ReadRef("itemDesc", itemDesc);
    fields.ReadRef("ownNum", ownNum);
    fields.ReadRef("useBtn", useBtn);
    fields.ReadRef("chooseImg", chooseImg);
    fields.ReadRef("sL", sL);
}

void BagPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    if (engine::RecyclingListView* list = bagListView.Get()) {
        // The list starts with zero rows, because the items are only read in OnShow, which sets
        // the real row count. The provider returns null once the panel is gone.
        list->Initialize(0, [self = engine::Ref<BagPanel>(this)](engine::RecyclingListView& view, int row) {
            BagPanel* panel = self.Get();
            return panel ? panel->ProvideRow(view, row) : nullptr;
        });
    }
    using Listener = engine::Button::ClickListener;
    UGUIHelper::AddOnClickEvent(closeBtn.Get(), Listener::Bind(this, &BagPanel::OnCloseBtnClick));
    UGUIHelper::AddOnClickEvent(EmptyBtn.Get(), Listener::Bind(this, &BagPanel::OnEmptyBtnClick));
    UGUIHelper::AddOnClickEvent(useBtn.Get(), Listener::Bind(this, &BagPanel::OnUseBtnClick));
}

void BagPanel::RegisterUIEvent() {
    KEventSystem::RegisterEvent(GameSystemEvents::SpecialItemUsed, OnEvent::Bind(this, &BagPanel::OnSpecialItemUsed));
}

void BagPanel::OnBeforeDestroy() {
    // Binds the same object and method as RegisterUIEvent, so the two calls have to be kept in
    // step.
    KEventSystem::UnRegisterEvent(GameSystemEvents::SpecialItemUsed,
                                  OnEvent::Bind(this, &BagPanel::OnSpecialItemUsed));
    UIPanel::OnBeforeDestroy();
}

void BagPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    GameManager* game = GameManager::Instance();
    bagList = game ? game->GetAttachmentList(true) : std::vector<Attachment>{};
    // Reset before the list is refreshed, since ProvideRow compares each index with mChosen and
    // would otherwise put the marker on the previous visit's position, which may now hold another
    // item.
    mChosen = -1;
    if (engine::RecyclingListView* list = bagListView.Get()) {
        const int count = static_cast<int>(bagList.size());
        // Rounds up so a part-filled last row counts: 7 items give (7 + 2) / 3 = 3 rows, 6 give 2,
        // and an empty bag gives 0.
        list->SetItemCount((count + ItemCountPerRow - 1) / ItemCountPerRow);
        list->RefreshShownCells();
    }
    // A slide left over from the last visit would go on moving the sheet after the reset below.
    if (mSheetTween) mSheetTween->Kill();
    SetSheetY(kSheetHiddenY);
    if (engine::RectTransform* sheet = tipsRoot.Get()) sheet->gameObject()->SetActive(false);
    if (engine::GameObject* marker = chooseImg.Get()) marker->SetActive(false);
    if (engine::Animator* effect = sL.Get()) effect->gameObject()->SetActive(false);
}

engine::ListCell* BagPanel::ProvideRow(engine::RecyclingListView& list, int row) {
    const int rows = (static_cast<int>(bagList.size()) + ItemCountPerRow - 1) / ItemCountPerRow;
    if (row < 0 || row >= rows) return nullptr;
    auto* line = dynamic_cast<MultiDataItem*>(list.NewCell(kRowTemplate));
    if (!line) return nullptr;
    // Row objects are reused, so the cells are set up and their click handlers attached only the
    // first time a row object comes by.
    if (!line->initialized()) {
        line->InitItem();
        for (auto& item : line->items) {
            if (ItemDataView* cell = item.Get()) {
                cell->onItemClick = [self = engine::Ref<BagPanel>(this)](int index, const std::any& clickData) {
                    if (BagPanel* panel = self.Get()) panel->OnBagItemClick(index, clickData);
                };
            }
        }
        line->SetInitialized();
    }
    engine::GameObject* chosenIcon = nullptr;
    for (std::size_t k = 0; k < line->items.size(); ++k) {
        ItemDataView* cell = line->items[k].Get();
        if (!cell) continue;
        const int index = row * ItemCountPerRow + static_cast<int>(k);
        // With 7 items, row 2 shows index 6 in its first cell and hides the other two. The check
        // on k hides cells beyond the third in a wider template: a fourth cell in row 0 would be
        // index 3, which row 1 already shows.
        if (index >= static_cast<int>(bagList.size()) || k >= static_cast<std::size_t>(ItemCountPerRow)) {
            cell->gameObject()->SetActive(false);
            continue;
        }
        // Activated before SetItemData, not after, because a BagListItem whose item is missing
        // from the table hides itself there and must stay hidden.
        cell->gameObject()->SetActive(true);
        cell->SetItemData(bagList[static_cast<std::size_t>(index)], index, -1);
        // Has to follow SetItemData, which sets the cell's ClickData to the icon object wanted
        // here.
        if (index == mChosen) {
            if (const auto* held = std::any_cast<engine::Ref<engine::GameObject>>(&cell->ClickData)) {
                chosenIcon = held->Get();
            }
        }
    }
    // A recycled row may carry the marker of an item it no longer shows.
    engine::GameObject* marker = chooseImg.Get();
    if (chosenIcon) {
        PlaceMarker(chosenIcon);
    } else if (marker && IsUnder(marker->transform(), line->transform())) {
        marker->SetActive(false);
    }
    return line;
}

// Moves the single marker object to the given icon. It is hung under the icon's grandparent, if
// there is one, and only then positioned, so it lies inside the row, which is what ProvideRow's
// IsUnder test relies on. With a null icon the marker stays as it is.
void BagPanel::PlaceMarker(engine::GameObject* iconObject) {
    engine::GameObject* marker = chooseImg.Get();
    if (!marker || !iconObject) return;
    chooseItem = iconObject;
    marker->SetActive(true);
    engine::Transform* iconTransform = iconObject->transform();
    engine::Transform* holder = iconTransform->parent() ? iconTransform->parent()->parent() : nullptr;
    if (holder) marker->transform()->SetParent(holder, true);
    marker->transform()->SetPosition(iconTransform->position());
    marker->transform()->SetAsLastSibling();
}

void BagPanel::OnBagItemClick(int index, const std::any& clickData) {
    if (index < 0 || index >= static_cast<int>(bagList.size())) return;
    engine::GameObject* iconObject = nullptr;
    if (const auto* held = std::any_cast<engine::Ref<engine::GameObject>>(&clickData)) iconObject = held->Get();
    mChosen = index;
    PlaceMarker(iconObject);
    SetItemDetail(bagList[static_cast<std::size_t>(index)]);
}

// With the sheet hidden, the entry opens at once. With it up or still moving, the sheet first
// slides down and is switched off, and the new entry is filled in only at the bottom, so the words
// never change in view. The entry is captured by value because bagList may be replaced before the
// slide ends.
void BagPanel::SetItemDetail(const Attachment& entry) {
    engine::RectTransform* sheet = tipsRoot.Get();
    if (!sheet) return;
    if (!sheet->gameObject()->activeSelf()) {
        OpenDetail(entry);
        return;
    }
    const engine::Ref<BagPanel> self(this);
    SlideSheet(kSheetHiddenY, [self, entry] {
        BagPanel* panel = self.Get();
        if (!panel) return;
        if (engine::RectTransform* root = panel->tipsRoot.Get()) root->gameObject()->SetActive(false);
        panel->OpenDetail(entry);
    });
}

void BagPanel::OpenDetail(const Attachment& entry) {
    engine::RectTransform* sheet = tipsRoot.Get();
    if (!sheet) return;
    // Contents and start position are set while the sheet is still inactive, so it doesn't appear
    // with the last item's details or in the wrong place.
    FillDetail(entry);
    SetSheetY(kSheetHiddenY);
    sheet->gameObject()->SetActive(true);
    const engine::Ref<BagPanel> self(this);
    SlideSheet(0.0f, [self, entry] {
        BagPanel* panel = self.Get();
        if (!panel || !panel->ItemDetailShow) return;
        // Called through a local copy, so a callback that replaces or clears ItemDetailShow does
        // not destroy the function that is running.
        const auto callback = panel->ItemDetailShow;
        callback(entry);
    });
}

// Keeps a copy of the item's table row in _Item, which OnUseBtnClick reads later. Without a row,
// _Item is empty, the name, description and icon are blank and the use button is hidden; the count
// is still shown.
void BagPanel::FillDetail(const Attachment& entry) {
    const Item* row = ItemModel::Instance().GetItemById(entry.itemid);
    _Item = row ? std::optional<Item>(*row) : std::nullopt;
    const DocModel& docs = DocModel::Instance();
    if (engine::Text* text = itemDesc.Get()) text->SetText(row ? docs.GetDocFastById(row->desc) : "");
    if (engine::Text* text = itemName.Get()) text->SetText(row ? docs.GetDocFastById(row->name) : "");
    if (engine::Text* text = ownNum.Get()) text->SetText(docs.GetFormat(kOwnedDoc, entry.num));
    if (engine::Image* image = icon.Get()) {
        AtlasManager* atlases = AtlasManager::Instance();
        image->SetSprite(row && atlases ? atlases->GetIconById(row->icon) : nullptr);
        image->SetNativeSize();
    }
    if (engine::Button* button = useBtn.Get()) button->gameObject()->SetActive(row && row->isUseful);
}

void BagPanel::SetSheetY(float y) {
    if (engine::RectTransform* sheet = tipsRoot.Get()) sheet->SetAnchoredPosition({0.0f, y});
}

float BagPanel::SheetY() const {
    const engine::RectTransform* sheet = tipsRoot.Get();
    return sheet ? sheet->anchoredPosition().y : 0.0f;
}

// Ends the slide in progress before starting the next, so two tweens never pull the sheet in
// different directions. The start value is read from the sheet itself: one interrupted at -120
// goes on from there to 0 or to -300.
void BagPanel::SlideSheet(float y, std::function<void()> done) {
    if (mSheetTween) mSheetTween->Kill();
    const engine::Ref<BagPanel> self(this);
    mSheetTween = engine::Tweens::To<float>(
                      [self] {
                          const BagPanel* panel = self.Get();
                          return panel ? panel->SheetY() : 0.0f;
                      },
                      [self](const float& value) {
                          if (BagPanel* panel = self.Get()) panel->SetSheetY(value);
                      },
                      y, kSheetSeconds)
                      ->SetTarget(gameObject());
    mSheetTween->OnComplete(std::move(done));
}

void BagPanel::OnEmptyBtnClick() {
    if (engine::GameObject* marker = chooseImg.Get()) marker->SetActive(false);
    // Forgotten together with the marker; otherwise the next refresh of that row would bring the
    // marker back.
    mChosen = -1;
    engine::RectTransform* sheet = tipsRoot.Get();
    if (!sheet || !sheet->gameObject()->activeSelf()) return;
    const engine::Ref<BagPanel> self(this);
    SlideSheet(kSheetHiddenY, [self] {
        BagPanel* panel = self.Get();
        if (panel && panel->tipsRoot) panel->tipsRoot->gameObject()->SetActive(false);
    });
}

void BagPanel::OnUseBtnClick() {
    if (!_Item || !_Item->isUseful) return;
    if (!OldManBusy()) {
        MessageTips::Show(kOnlyWhileCarvingDoc);
        return;
    }
    // Copied now, because the box is answered later and _Item may describe another entry by then.
    const int itemId = _Item->id;
    const engine::Ref<BagPanel> self(this);
    MessageBox::ShowWithCancel(std::string(MessageBox::kDefaultTitle), DocText(kUseQuestionDoc),
                               DocText(MessageBox::kOkDocId), DocText(MessageBox::kCancelDocId),
                               [self, itemId](MsgBoxBtnType button) {
                                   BagPanel* panel = self.Get();
                                   if (button == MsgBoxBtnType::OK && panel) panel->ConfirmUse(itemId);
                               });
}

void BagPanel::ConfirmUse(int itemId) {
    // A second confirmation (two taps on "use" queue two boxes) would spend a
    // second item for one skip.
    if (mUsing || mRestarting) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayShot("button_24");
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // Set before the request goes out, so a second confirmation is already turned away. Within the
    // panel only the delayed call below clears it again, after kUseGuardSeconds.
    mUsing = true;
    const engine::Ref<BagPanel> self(this);
    mUseGuard = engine::Tweens::DelayedCall(kUseGuardSeconds, [self] {
                    if (BagPanel* panel = self.Get()) panel->mUsing = false;
                })->SetTarget(gameObject());
    game->UseItem(itemId);
}

void BagPanel::OnSpecialItemUsed(int, const engine::Payload&) {
    if (mRestarting) return;
    // Stays set for the life of this panel object, so a repeated event starts no second effect and
    // ConfirmUse accepts no further item.
    mRestarting = true;
    // The restart follows whichever ends first, the effect or the fade, and
    // comes even when the bag is gone by then: the item is spent.
    auto restarted = std::make_shared<bool>(false);
    // Both paths run copies of this function, so the flag sits behind a shared pointer that all
    // copies see. It is set before RestartGame, so a call made from within the restart does
    // nothing either.
    std::function<void()> restartOnce = [restarted] {
        if (*restarted) return;
        *restarted = true;
        if (GameManager* game = GameManager::Instance()) game->RestartGame(1);
    };
    GameManager* game = GameManager::Instance();
    engine::Animator* effect = sL.Get();
    if (effect) effect->gameObject()->SetActive(true);
    // Handed to the listeners of PreChangeScene as the event's payload; once called, it waits
    // kRestartDelaySeconds before trying the restart.
    std::function<void()> afterFade = [restartOnce] {
        engine::Tweens::DelayedCall(kRestartDelaySeconds, restartOnce, true);
    };
    KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, {afterFade});
    if (game && effect) {
        game->NormalPlayAndCallback(effect, "SL", -1.0f, restartOnce);
    } else {
        // With no animator or no game manager there is no effect to wait for, so the restart is
        // tried straight away and not left to the fade alone.
        restartOnce();
    }
}

void BagPanel::OnCloseBtnClick() { UIMgr::ClosePanel(this); }

void BagPanel::ClearUIComponents() {
    // Stopped before the references are dropped, as the slide works on tipsRoot.
    if (mSheetTween) mSheetTween->Kill();
    closeBtn = nullptr;
    EmptyBtn = nullptr;
    bagListView = nullptr;
    tipsRoot = nullptr;
    icon = nullptr;
    itemName = nullptr;
    itemDesc = nullptr;
    ownNum = nullptr;
    useBtn = nullptr;
    chooseImg = nullptr;
    sL = nullptr;
}

// The bag works through button clicks and the registered event, so a message arriving here is only
// logged as an error.
void BagPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("BagPanel does not take messages: " + std::to_string(eventId));
}
