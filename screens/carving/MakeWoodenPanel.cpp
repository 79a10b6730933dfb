/*
 * Drives the list, the three slots, the price and the order from a few shared fields. A slot
 * button goes through OpenList to FillList, which sets SelectAttachment and the rows; the list
 * then asks OnGetWoodenItem for cells, and a tap returns through OnWoodenItemClick to fill wood,
 * perfume or attachment. SelectAttachment decides which vector is live, so it has to change before
 * the list is told to refresh. Orders leave as an event, and the answering event starts a chain of
 * callbacks that ends with the panel closed. Changing season clears every pick, because the stored
 * indexes refer to one season's rows.
 */
#include "screens/carving/MakeWoodenPanel.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/tables/DocModel.h"
#include "core/tables/models/ItemModel.h"
#include "core/tables/models/WoodCarvingModel.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"
#include "engine/input/Input.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageTips.h"
#include "framework/util/UGUIHelper.h"
#include "screens/carving/UnLockWoodenItem.h"

namespace {

// Text ids: the titles and labels are resolved through DocText, while the others are handed as ids
// to MessageTips or MessageBox.
constexpr int kBlankTitleDoc = 606;
constexpr int kScentTitleDoc = 607;
constexpr int kScent2TitleDoc = 1308;
constexpr int kItemTitleDoc = 608;
constexpr int kNoBlankDoc = 609;
constexpr int kNoScentDoc = 610;
constexpr int kNoWoodDoc = 611;
constexpr int kScentLabelDoc = 603;
constexpr int kScent2LabelDoc = 1306;
constexpr int kSeason2ClosedDoc = 1307;
constexpr int kSureTitleDoc = 301008;
constexpr int kSureContentDoc = 1312;
// Should the fade refuse the change (another one is under way) or be
// missing, the success sequence still ends.
constexpr float kFadeFallbackSeconds = 3.0f;

// Maps channels of 0 to 255 onto 0 to 1, so 111 becomes about 0.435 and 255 becomes 1.
constexpr engine::Color Rgba32(int r, int g, int b, int a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}
constexpr engine::Color kTooDearColour = Rgba32(111, 0, 4, 255);
constexpr engine::Color kAffordableColour = Rgba32(41, 26, 17, 255);

const char* kLogPrefix = "[ MakeWoodenPanel:] ";

void PlayShot(const char* name) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayShot(name);
}

// Without a resources system the count is 0, so an order with a price above 0 is refused.
int CurrentWood() {
    ResourcesSystem* resources = ResourcesSystem::Existing();
    return resources ? resources->Wooden : 0;
}

std::string DocText(int id) { return DocModel::Instance().GetDocFastById(id); }

// Reads the object's own active flag and counts a missing component or object as inactive.
bool IsActive(const engine::Component* component) {
    return component && component->gameObject() && component->gameObject()->activeSelf();
}

}  // namespace

void MakeWoodenPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("closeBtn", closeBtn);
    fields.ReadRef("woodenList", woodenList);
    fields.ReadRef("listRect", listRect);
    fields.ReadRef("listTitle", listTitle);
    fields.ReadRef("seasonTab", seasonTab);
    fields.ReadRef("season1Btn", season1Btn);
    fields.ReadRef("season2Btn", season2Btn);
    fields.ReadRef("embryoBtn", embryoBtn);
    fields.ReadRef("embryoIcon", embryoIcon);
    fields.ReadRef("perfumeBtn", perfumeBtn);
    fields.ReadRef("perfumeIcon", perfumeIcon);
    fields.ReadRef("perfumeBtnName", perfumeBtnName);
    fields.ReadRef("attachmentBtn", attachmentBtn);
    fields.ReadRef("attachmentIcon", attachmentIcon);
    fields.ReadRef("makeBtn", makeBtn);
    fields.ReadRef("makeAnim", makeAnim);
    fields.ReadRef("makeSucAnim", makeSucAnim);
    fields.ReadRef("requireNum", requireNum);
    fields.ReadRef("flyImage", flyImage);
    fields.ReadRef("selectImage", selectImage);
    fields.ReadRef("EmptyBtn", EmptyBtn);
    fields.ReadRef("itemDesc", itemDesc);
    fields.ReadRef("itemDescBtn", itemDescBtn);
}

void MakeWoodenPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    showItems.clear();
    if (engine::RecyclingListView* list = woodenList.Get()) {
        // Rows are pulled on demand from whichever vector the current mode uses. The panel is
        // reached through a Ref, and when that yields null the list gets no cell.
        list->Initialize(0, [self = engine::Ref<MakeWoodenPanel>(this)](engine::RecyclingListView& view, int index) {
            MakeWoodenPanel* panel = self.Get();
            return panel ? panel->OnGetWoodenItem(view, index) : nullptr;
        });
    }
    if (TableGroup* tabs = seasonTab.Get()) tabs->InitChild(0, [this](int index) { OnSeasonTab(index); });

    using Listener = engine::Button::ClickListener;
    UGUIHelper::AddOnClickEvent(closeBtn.Get(), Listener::Bind(this, &MakeWoodenPanel::OnCloseBtnClick));
    UGUIHelper::AddOnClickEvent(makeBtn.Get(), Listener::Bind(this, &MakeWoodenPanel::OnMakeBtnClick));
    UGUIHelper::AddOnClickEvent(attachmentBtn.Get(), Listener::Bind(this, &MakeWoodenPanel::OnAttachmentBtnClick));
    UGUIHelper::AddOnClickEvent(embryoBtn.Get(), Listener::Bind(this, &MakeWoodenPanel::OnEmbryoBtnClick));
    UGUIHelper::AddOnClickEvent(perfumeBtn.Get(), Listener::Bind(this, &MakeWoodenPanel::OnPerfumeBtnClick));
    UGUIHelper::AddOnClickEvent(EmptyBtn.Get(), Listener::Bind(this, &MakeWoodenPanel::OnEmptyBtnClick));
    UGUIHelper::AddOnClickEvent(itemDescBtn.Get(), Listener::Bind(this, &MakeWoodenPanel::OnItemDescBtnClick));
}

void MakeWoodenPanel::RegisterUIEvent() {
    RegisterEvent(GameSystemEvents::WoodenUpdate, OnEvent::Bind(this, &MakeWoodenPanel::OnWoodenUpdate));
    RegisterEvent(GameSystemEvents::MakeWoodListItemTips, OnEvent::Bind(this, &MakeWoodenPanel::OnItemTips));
    RegisterEvent(GameSystemEvents::SendMakeEventSuccess, OnEvent::Bind(this, &MakeWoodenPanel::OnMakeSuccess));
}

void MakeWoodenPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    // The mask stays set while the panel is in use; the close button and the end of the success
    // sequence each clear it after a delay.
    GameManager::ClickEventMask = true;
    mData = std::make_shared<MakeWoodenPanelData>();
    GameManager* game = GameManager::Instance();
    int level1 = 0;
    int level2 = 0;
    const bool season2 = game && game->CheckSeason2();
    if (game && game->GameInfo) {
        level1 = game->GameInfo->Level;
        level2 = game->GameInfo->Level2;
        // The first show with season 2 open turns a level of 0 into 1 and saves it. This comes
        // before the lists are fetched, because the season 2 lists below are asked for with
        // level2.
        if (level2 <= 0 && season2) {
            game->GameInfo->Level2 = 1;
            game->SaveGameInfo();
            level2 = 1;
        }
    }
    Log::I("{0} {1}", level1, level2);
    if (game) {
        // The second argument is the row type, 1 for blanks and 2 for scents, the same values
        // OnWoodenItemClick tests; the third is the season. The season 2 lists stay empty while
        // that season is closed.
        mData->woodList = game->GetUnlockWoodenList(level1, 1, 1);
        mData->perfumeList = game->GetUnlockWoodenList(level1, 2, 1);
        if (season2) {
            mData->woodList2 = game->GetUnlockWoodenList(level2, 1, 2);
            mData->perfumeList2 = game->GetUnlockWoodenList(level2, 2, 2);
        }
    }
    if (TableBtn* tab = season2Btn.Get()) tab->SetInvalid(!season2);
    // Visibility follows openSeason2, while the invalid mark follows CheckSeason2, so the second
    // tab can be visible and marked invalid together. OnSeason2BtnClick handles a tap in that
    // state.
    const bool tabsShown = game && game->openSeason2 == 1;
    if (TableBtn* tab = season1Btn.Get()) tab->gameObject()->SetActive(tabsShown);
    if (TableBtn* tab = season2Btn.Get()) tab->gameObject()->SetActive(tabsShown);

    PlayShot("button_14");
    if (engine::RectTransform* rect = listRect.Get()) rect->gameObject()->SetActive(false);
    // The list is parked at its hidden height while inactive, so the first opening slides in from
    // below.
    SetListY(kListHiddenY);
    if (engine::Text* text = requireNum.Get()) text->SetText("0");
    woodSelectIdx = -1;
    perfumeSelectIdx = -1;
    attachSelectIdx = -1;
    if (engine::RecyclingListView* list = woodenList.Get()) {
        list->SetItemCount(static_cast<int>(mData->woodList.size()));
    }
    if (engine::GameObject* marker = selectImage.Get()) marker->SetActive(false);
}

// Returns a reference into mData, or to a shared empty vector before the first show. OnShow
// replaces mData, so callers copy the rows, as FillList does, and do not hold the reference.
const std::vector<WoodCarving>& MakeWoodenPanel::BlankRows() const {
    static const std::vector<WoodCarving> kNone;
    if (!mData) return kNone;
    return _CurrentSeason == 2 ? mData->woodList2 : mData->woodList;
}

const std::vector<WoodCarving>& MakeWoodenPanel::ScentRows() const {
    static const std::vector<WoodCarving> kNone;
    if (!mData) return kNone;
    return _CurrentSeason == 2 ? mData->perfumeList2 : mData->perfumeList;
}

// ---- The list ----

void MakeWoodenPanel::OnEmbryoBtnClick() {
    // Tapping the slot whose list is already showing does nothing, so the list does not slide out
    // and back with the same rows.
    if (SelectAttachment == kModeBlanks) return;
    OpenList(kModeBlanks, embryoIcon.Get());
}

void MakeWoodenPanel::OnPerfumeBtnClick() {
    if (SelectAttachment == kModeScents) return;
    OpenList(kModeScents, perfumeIcon.Get());
}

// Has no such guard: each tap fills the list again and so rereads the owned items.
void MakeWoodenPanel::OnAttachmentBtnClick() { OpenList(kModeItems, attachmentIcon.Get()); }

void MakeWoodenPanel::OpenList(int mode, engine::Image* slotIcon) {
    if (engine::GameObject* marker = selectImage.Get()) {
        marker->SetActive(true);
        if (slotIcon) marker->transform()->SetPosition(slotIcon->transform()->position());
    }
    // An open list slides out first and is refilled only when that slide completes, so the rows
    // change out of sight: 0 to -500 in 0.2 seconds, FillList, then back to 0 in another 0.2.
    // Until then SelectAttachment keeps the old mode, and the visible cells still match their
    // rows. A closed list has nothing to slide out and is filled at once.
    if (IsActive(listRect.Get())) {
        const engine::Ref<MakeWoodenPanel> self(this);
        SlideList(kListHiddenY, [self, mode] {
            if (MakeWoodenPanel* panel = self.Get()) panel->FillList(mode);
        });
    } else {
        SetListY(kListHiddenY);
        FillList(mode);
    }
}

void MakeWoodenPanel::FillList(int mode) {
    PlayShot("button_15");
    // Set ahead of everything else here, since RowCount and OnGetWoodenItem choose their vector by
    // it when the list is refreshed below.
    SelectAttachment = mode;
    int title = kItemTitleDoc;
    switch (mode) {
        case kModeBlanks:
            // Each slot remembers its own index; the one for this mode becomes the index the cells
            // compare with, and -1 means no row is chosen yet.
            curSelectIdx = woodSelectIdx;
            title = kBlankTitleDoc;
            showItems = BlankRows();
            break;
        case kModeScents:
            curSelectIdx = perfumeSelectIdx;
            title = _CurrentSeason == 2 ? kScent2TitleDoc : kScentTitleDoc;
            showItems = ScentRows();
            break;
        default: {
            curSelectIdx = attachSelectIdx;
            GameManager* game = GameManager::Instance();
            att.clear();
            if (game) {
                for (const Attachment& owned : game->GetAttachmentList(false)) {
                    const Item* row = ItemModel::Instance().GetItemById(owned.itemid);
                    // Leaves out items without a table row, those of type -1 and those flagged
                    // isUseful.
                    if (!row || row->type == -1 || row->isUseful) continue;
                    att.push_back(owned);
                }
            }
            // Highest id first, with equal ids kept in the order they came. The "nothing" row goes
            // in after the sort, since its id of -1 would otherwise put it last: owned ids 3 and 9
            // give -1, 9, 3.
            std::stable_sort(att.begin(), att.end(),
                             [](const Attachment& a, const Attachment& b) { return a.itemid > b.itemid; });
            att.insert(att.begin(), Attachment{-1, 0});
            showItems.clear();
            break;
        }
    }
    if (engine::Text* text = listTitle.Get()) text->SetText(DocText(title));
    if (engine::RecyclingListView* list = woodenList.Get()) {
        list->SetItemCount(RowCount());
        list->RefreshShownCells();
    }
    if (engine::RectTransform* rect = listRect.Get()) rect->gameObject()->SetActive(true);
    // ChooseListShowOver is sent when the slide completes, not when the rows are ready.
    SlideList(0.0f, [] { KEventSystem::SendEvent(GameSystemEvents::ChooseListShowOver); });
}

// Has to pick the same vector as OnGetWoodenItem, or the count and the rows would disagree.
int MakeWoodenPanel::RowCount() const {
    return static_cast<int>(SelectAttachment == kModeItems ? att.size() : showItems.size());
}

// Packs an Attachment in item mode and a WoodCarving otherwise, so the cell must look at the type
// held in the std::any. The index is checked before NewCell, so an index out of range takes no
// cell from the list.
engine::ListCell* MakeWoodenPanel::OnGetWoodenItem(engine::RecyclingListView& list, int index) {
    std::any row;
    if (SelectAttachment == kModeItems) {
        if (index < 0 || index >= static_cast<int>(att.size())) return nullptr;
        row = att[static_cast<std::size_t>(index)];
    } else {
        if (index < 0 || index >= static_cast<int>(showItems.size())) return nullptr;
        row = showItems[static_cast<std::size_t>(index)];
    }
    auto* cell = dynamic_cast<UnLockWoodenItem*>(list.NewCell(kCellTemplate));
    if (!cell) return nullptr;
    // The handler is attached once per cell and survives reuse; the cell passes the index back
    // with each click, so the handler itself does not store one.
    if (!cell->initialized()) {
        cell->InitItem();
        cell->onItemClick = [self = engine::Ref<MakeWoodenPanel>(this)](int at, const std::any& clickData) {
            if (MakeWoodenPanel* panel = self.Get()) panel->OnWoodenItemClick(at, clickData);
        };
        cell->SetInitialized();
    }
    cell->SetItemData(row, index, curSelectIdx);
    return cell;
}

void MakeWoodenPanel::SetListY(float y) {
    if (engine::RectTransform* rect = listRect.Get()) rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

float MakeWoodenPanel::ListY() const {
    const engine::RectTransform* rect = listRect.Get();
    return rect ? rect->anchoredPosition().y : 0.0f;
}

// Only one slide runs at a time, since two would both write the height. The new tween reads the
// height through ListY and writes it through SetListY, so it carries on from wherever the stopped
// one left the list. The x position is never touched.
void MakeWoodenPanel::SlideList(float y, std::function<void()> done) {
    if (mSlideTween) mSlideTween->Kill();
    const engine::Ref<MakeWoodenPanel> self(this);
    mSlideTween = engine::Tweens::To<float>(
                      [self] {
                          const MakeWoodenPanel* panel = self.Get();
                          return panel ? panel->ListY() : 0.0f;
                      },
                      [self](const float& value) {
                          if (MakeWoodenPanel* panel = self.Get()) panel->SetListY(value);
                      },
                      y, kSlideSeconds)
                      ->SetTarget(gameObject());
    mSlideTween->OnComplete(std::move(done));
}

void MakeWoodenPanel::OnEmptyBtnClick() {
    if (engine::GameObject* marker = selectImage.Get()) marker->SetActive(false);
    // The mode changes at once, not at the end of the slide, so taps on cells that are still
    // sliding out are ignored by OnWoodenItemClick.
    SelectAttachment = kModeClosed;
    if (!IsActive(listRect.Get())) return;
    const engine::Ref<MakeWoodenPanel> self(this);
    // The object is switched off only after the slide, as OpenList takes an active object to mean
    // an open list.
    SlideList(kListHiddenY, [self] {
        MakeWoodenPanel* panel = self.Get();
        if (panel && panel->listRect) panel->listRect->gameObject()->SetActive(false);
    });
}

// ---- Picking ----

void MakeWoodenPanel::OnWoodenItemClick(int index, const std::any& clickData) {
    engine::Image* tapped = nullptr;
    // The pointer form of any_cast gives null for any other content instead of throwing; FlyTo
    // then shows the icon in its slot without a flight.
    if (const auto* icon = std::any_cast<engine::Ref<engine::Image>>(&clickData)) tapped = icon->Get();
    engine::RecyclingListView* list = woodenList.Get();

    if (SelectAttachment == kModeBlanks || SelectAttachment == kModeScents) {
        if (index < 0 || index >= static_cast<int>(showItems.size())) return;
        curSelectIdx = index;
        const WoodCarving& shown = showItems[static_cast<std::size_t>(index)];
        // The row is taken fresh from the table by id, with the shown row as the fallback. It is
        // copied, so the picks do not depend on showItems, which the next FillList overwrites.
        const WoodCarving* found = WoodCarvingModel::Instance().GetWoodCarvingById(shown.id);
        const WoodCarving row = found ? *found : shown;
        _WoodCarving = row;
        // The slot is chosen by the row's own type, not by the list mode. Tapping the row already
        // chosen plays no sound and starts no flight, though the cells and the price are still
        // refreshed.
        if (row.type == 1 && index != woodSelectIdx) {
            woodSelectIdx = index;
            wood = row;
            PlayShot("Alt_08");
            FlyTo(tapped, embryoIcon.Get(), row.icon);
        } else if (row.type == 2 && index != perfumeSelectIdx) {
            perfumeSelectIdx = index;
            perfume = row;
            PlayShot("Alt_10");
            FlyTo(tapped, perfumeIcon.Get(), row.icon);
        }
        if (list) list->RefreshShownCells();
        UpdateRequire();
        return;
    }
    if (SelectAttachment != kModeItems) return;
    if (index < 0 || index >= static_cast<int>(att.size())) return;
    if (index != attachSelectIdx) {
        attachSelectIdx = index;
        curSelectIdx = index;
        const int itemId = att[static_cast<std::size_t>(index)].itemid;
        Log::I(std::string(kLogPrefix) + "item {0}", itemId);
        const Item* row = itemId == -1 ? nullptr : ItemModel::Instance().GetItemById(itemId);
        // The "nothing" row, or an id without a table row, empties the slot and hides its icon.
        // The price is not updated in this branch, because Price counts only the blank and the
        // scent.
        if (!row) {
            attachment.reset();
            if (engine::Image* icon = attachmentIcon.Get()) icon->gameObject()->SetActive(false);
        } else {
            attachment = *row;
            ShowIcon(attachmentIcon.Get(), row->icon);
            PlayShot("Alt_09");
            FlyTo(tapped, attachmentIcon.Get(), row->icon);
        }
    }
    if (list) list->RefreshShownCells();
}

void MakeWoodenPanel::ShowIcon(engine::Image* image, int iconId) {
    if (!image) return;
    AtlasManager* atlases = AtlasManager::Instance();
    image->SetSprite(atlases ? atlases->GetIconById(iconId) : nullptr);
    image->gameObject()->SetActive(true);
    // Comes after SetSprite because the native size is taken from the current sprite.
    image->SetNativeSize();
}

// Sends a copy of the tapped picture to the slot and shows the real icon only on landing. When the
// flying image, the tapped image or the slot is missing, the icon appears at once, so the pick is
// still visible.
void MakeWoodenPanel::FlyTo(engine::Image* from, engine::Image* slotIcon, int iconId) {
    engine::Image* fly = flyImage.Get();
    if (mFlyTween) mFlyTween->Kill();
    if (!fly || !from || !slotIcon) {
        ShowIcon(slotIcon, iconId);
        return;
    }
    fly->SetSprite(from->sprite());
    fly->transform()->SetPosition(from->transform()->position());
    fly->gameObject()->SetActive(true);
    const engine::Ref<MakeWoodenPanel> self(this);
    // The slot is held through a Ref because the landing runs later, when the image may be gone;
    // ShowIcon accepts null.
    const engine::Ref<engine::Image> slot(slotIcon);
    mFlyTween = engine::Tweens::Move(fly->transform(), slotIcon->transform()->position(), kFlySeconds)
                    ->SetTarget(fly->gameObject());
    mFlyTween->OnComplete([self, slot, iconId] {
        MakeWoodenPanel* panel = self.Get();
        if (!panel) return;
        panel->ShowIcon(slot.Get(), iconId);
        if (engine::Image* image = panel->flyImage.Get()) image->gameObject()->SetActive(false);
    });
}

// ---- Price and order ----

int MakeWoodenPanel::Price() const { return (wood ? wood->price : 0) + (perfume ? perfume->price : 0); }

void MakeWoodenPanel::UpdateRequire() {
    const int price = Price();
    engine::Text* text = requireNum.Get();
    if (!text) return;
    text->SetText(std::to_string(price));
    // Having exactly the price is enough: with a price of 30, a count of 30 gets the affordable
    // colour and 29 the other. OnMakeBtnClick uses the same comparison, so colour and refusal
    // agree.
    text->SetColor(CurrentWood() < price ? kTooDearColour : kAffordableColour);
}

// The payload is ignored, since UpdateRequire reads the count itself.
void MakeWoodenPanel::OnWoodenUpdate(int, const engine::Payload&) { UpdateRequire(); }

void MakeWoodenPanel::OnMakeBtnClick() {
    // The order was accepted and the panel is on its way out.
    if (mFinishing) return;
    // The checks run in a fixed order, so a player who has picked nothing is told about the blank
    // first, then the scent, and about wood only once both are chosen.
    const int price = Price();
    if (!wood) {
        PlayShot("button_17");
        MessageTips::Show(kNoBlankDoc);
        return;
    }
    if (!perfume) {
        PlayShot("button_17");
        MessageTips::Show(kNoScentDoc);
        return;
    }
    if (CurrentWood() < price) {
        MessageTips::Show(kNoWoodDoc);
        return;
    }
    GameManager* game = GameManager::Instance();
    // This one item needs a confirmation when everything in the current season is already
    // collected. The order then waits for OK, and any other answer sends nothing. The price is
    // captured now and passed on with the answer.
    if (attachment && attachment->id == kSureItemId && game && game->IsAllCollected(_CurrentSeason)) {
        const engine::Ref<MakeWoodenPanel> self(this);
        MessageBox::ShowWithTitle(kSureTitleDoc, kSureContentDoc,
                                  MessageBoxStyle::OKCancel | MessageBoxStyle::TitleAndContent,
                                  [self, price](MsgBoxBtnType button) {
                                      MakeWoodenPanel* panel = self.Get();
                                      if (button == MsgBoxBtnType::OK && panel) panel->SendOrder(price);
                                  });
        return;
    }
    SendOrder(price);
}

void MakeWoodenPanel::SendOrder(int price) {
    // Checked again because the confirmation may be answered late, after a season change has
    // emptied the picks or the success sequence has begun.
    if (mFinishing || !wood || !perfume) return;
    PlayShot("button_05");
    // The receiver reads the payload by position: blank, scent, item, price, season. The item
    // place is kept with an empty std::any when none is chosen, so the later places do not shift.
    // No wood is deducted here.
    KEventSystem::SendEvent(GameSystemEvents::MakeWooden,
                            {*wood, *perfume, attachment ? std::any(*attachment) : std::any(), price, _CurrentSeason});
}

// ---- Success ----

void MakeWoodenPanel::OnMakeSuccess(int, const engine::Payload&) {
    if (mFinishing) return;
    StartSuccess();
}

void MakeWoodenPanel::CalledByEditor() {
    if (mFinishing) return;
    StartSuccess();
}

// The stages are built last to first, since each one captures the stage it hands over to. They run
// as makeAnim, then makeSucAnim, then the fade, then afterFade.
void MakeWoodenPanel::StartSuccess() {
    mFinishing = true;
    const engine::Ref<MakeWoodenPanel> self(this);
    // Runs once, from the fade or from its fallback.
    auto ran = std::make_shared<bool>(false);
    std::function<void()> afterFade = [self, ran] {
        // The flag is shared, not captured by value, because afterFade is copied into both the
        // event and the delayed call, and the copies must see the same flag.
        if (*ran) return;
        *ran = true;
        if (MakeWoodenPanel* panel = self.Get()) {
            if (engine::Animator* animator = panel->makeSucAnim.Get()) animator->gameObject()->SetActive(false);
        }
        KEventSystem::SendEvent(GameSystemEvents::OldManStateRefresh);
        engine::Tweens::DelayedCall(
            kCloseDelaySeconds,
            [self] {
                // The close waits 1 second after afterFade. The mask is cleared outside the panel
                // check, so taps do not stay masked when the panel has gone first.
                if (MakeWoodenPanel* panel = self.Get()) UIMgr::ClosePanel(panel);
                GameManager::ClickEventMask = false;
            },
            true);
    };
    std::function<void()> fade = [afterFade] {
        // The event carries afterFade for the fade to call, and the fallback is scheduled in any
        // case. If the fade calls back after 1 second, the call at 3 seconds finds the flag set
        // and returns.
        KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, {afterFade});
        engine::Tweens::DelayedCall(kFadeFallbackSeconds, afterFade, true);
    };
    std::function<void()> secondStage = [self, fade] {
        MakeWoodenPanel* panel = self.Get();
        GameManager* game = GameManager::Instance();
        engine::Animator* animator = panel ? panel->makeSucAnim.Get() : nullptr;
        // A missing manager or animator skips this animation but not the rest, so the panel still
        // closes.
        if (!game || !animator) {
            fade();
            return;
        }
        game->NormalPlayAndCallback(animator, "ZZ", -1.0f, fade);
    };
    // Made active before the first stage starts, although its own animation plays in the second;
    // afterFade switches it off again.
    if (engine::Animator* animator = makeSucAnim.Get()) animator->gameObject()->SetActive(true);
    GameManager* game = GameManager::Instance();
    engine::Animator* animator = makeAnim.Get();
    if (!game || !animator) {
        secondStage();
        return;
    }
    game->NormalPlayAndCallback(animator, "Play", -1.0f, secondStage);
}

// ---- Seasons, bubble, close ----

void MakeWoodenPanel::OnSeasonTab(int index) {
    // Tab indexes start at 0 and seasons at 1; other indexes are ignored.
    if (index == 0) OnSeason1BtnClick();
    if (index == 1) OnSeason2BtnClick();
}

void MakeWoodenPanel::OnSeason1BtnClick() {
    if (_CurrentSeason == 1) return;
    ChangeSeason(1, 0, kScentLabelDoc);
}

void MakeWoodenPanel::OnSeason2BtnClick() {
    if (_CurrentSeason == 2) return;
    GameManager* game = GameManager::Instance();
    if (!game || !game->CheckSeason2()) {
        // The current season is still 1 on this path, so the tab group is set back to match it
        // before the message is shown.
        if (TableGroup* tabs = seasonTab.Get()) tabs->SetTable(0);
        MessageTips::Show(kSeason2ClosedDoc);
        return;
    }
    ChangeSeason(2, 1, kScent2LabelDoc);
}

void MakeWoodenPanel::ChangeSeason(int season, int tab, int labelDoc) {
    // Picks, icons and indexes are cleared together: index 2 in one season's list names another
    // row in the other's.
    wood.reset();
    perfume.reset();
    attachment.reset();
    for (engine::Image* icon : {embryoIcon.Get(), perfumeIcon.Get(), attachmentIcon.Get()}) {
        if (icon) icon->gameObject()->SetActive(false);
    }
    _CurrentSeason = season;
    woodSelectIdx = -1;
    perfumeSelectIdx = -1;
    attachSelectIdx = -1;
    // Follows the change of _CurrentSeason, so if the tab group reports this selection through
    // OnSeasonTab, the early return there stops a second change.
    if (TableGroup* tabs = seasonTab.Get()) tabs->SetTable(tab);
    if (engine::Text* label = perfumeBtnName.Get()) label->SetText(DocText(labelDoc));
    // Closes the list, which still holds the old season's rows; the next opening reads the new
    // ones. With both picks empty, UpdateRequire then shows 0.
    OnEmptyBtnClick();
    UpdateRequire();
}

void MakeWoodenPanel::OnItemTips(int, const engine::Payload& param) {
    engine::Text* text = itemDesc.Get();
    if (!text) return;
    // The text is the first payload entry, or empty when that is absent. The bubble is the text's
    // parent, so showing or hiding that parent covers its background as well.
    text->SetText(engine::PayloadGetOr<std::string>(param, 0, ""));
    if (engine::Transform* bubble = text->transform()->parent()) bubble->gameObject()->SetActive(true);
}

void MakeWoodenPanel::OnItemDescBtnClick() {
    engine::Text* text = itemDesc.Get();
    if (!text) return;
    if (engine::Transform* bubble = text->transform()->parent()) bubble->gameObject()->SetActive(false);
}

void MakeWoodenPanel::OnCloseBtnClick() {
    PlayShot("button_18");
    UIMgr::ClosePanel(this);
    // The lambda captures nothing and touches only a static, so it does not need the panel that
    // was just closed.
    engine::Tweens::DelayedCall(kMaskClearSeconds, [] { GameManager::ClickEventMask = false; }, true);
}

void MakeWoodenPanel::Update() {
    engine::RecyclingListView* list = woodenList.Get();
    if (!list) return;
    // Keys 1 and 2 act as a click on shown cell 0 or 1; with both pressed in one frame, 2 wins.
    // The cast yields null when there is no such cell, and nothing is clicked.
    int shown = -1;
    if (engine::Input::GetKeyDown(engine::KeyCode::Alpha1)) shown = 0;
    if (engine::Input::GetKeyDown(engine::KeyCode::Alpha2)) shown = 1;
    if (shown < 0) return;
    if (auto* cell = dynamic_cast<ItemDataView*>(list->ShownCellByIndex(shown))) cell->OnClick();
}

void MakeWoodenPanel::ClearUIComponents() {
    // Both tweens are stopped before the references are dropped, so neither goes on moving objects
    // the panel has let go.
    if (mSlideTween) mSlideTween->Kill();
    if (mFlyTween) mFlyTween->Kill();
    closeBtn = nullptr;
    woodenList = nullptr;
    listRect = nullptr;
    listTitle = nullptr;
    seasonTab = nullptr;
    season1Btn = nullptr;
    season2Btn = nullptr;
    embryoBtn = nullptr;
    embryoIcon = nullptr;
    perfumeBtn = nullptr;
    perfumeIcon = nullptr;
    perfumeBtnName = nullptr;
    attachmentBtn = nullptr;
    attachmentIcon = nullptr;
    makeBtn = nullptr;
    makeAnim = nullptr;
    makeSucAnim = nullptr;
    requireNum = nullptr;
    flyImage = nullptr;
    selectImage = nullptr;
    EmptyBtn = nullptr;
    itemDesc = nullptr;
    itemDescBtn = nullptr;
}

void MakeWoodenPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E(std::string(kLogPrefix) + "does not take messages: " + std::to_string(eventId));
}
