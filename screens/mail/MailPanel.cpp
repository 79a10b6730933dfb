/*
 * Copies the game's letters and system mails into two vectors and feeds the recycling lists from
 * them by index, so InitData comes before SetItemCount and RefreshShownCells. LateUpdate restyles
 * the cells of the current list while EnableSnap is true. A tap on a sealed letter turns that off,
 * keeps the letter in _VisitorMailDetail for the two buttons, and starts a chain of tweens held in
 * opening_, with liftedRoot_ marking the cell part taken out of the list. SetNormal undoes all of
 * this, and OnShow runs it before anything else of its own.
 */
#include "screens/mail/MailPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/audio/AudioManager.h"
#include "core/game/GameManager.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/DocModel.h"
#include "core/tables/models/StoryMailModel.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageTips.h"
#include "framework/util/UGUIHelper.h"
#include "online/bridge/AdManager.h"
#include "screens/mail/MailDetailPanel.h"
#include "screens/mail/MailItems.h"

namespace {

// Added to both vectors, so five mails make seven rows, and a player without mails still has two.
constexpr int kEmptyEntries = 2;
// Scale and base of the local y of a cell's moving part: a PosCurve value of 0.5 gives 0.5 * 90 +
// 125 = 170, and a value of 0 gives 125.
constexpr float kSnapPositionScale = 90.0f;
constexpr float kSnapPositionBase = 125.0f;

// Switches the whole game object that holds the component, so anything else on that object goes
// with it. An empty reference is passed over, which lets a template leave parts out.
template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
    if (T* target = part.Get()) target->gameObject()->SetActive(shown);
}

// The anchored position belongs to RectTransform, hence the cast from the button's plain
// transform. An empty button or another kind of transform is left as it is.
void SetAnchored(const engine::Ref<engine::Button>& button, engine::Vector2 position) {
    engine::Button* target = button.Get();
    if (auto* rect = target ? dynamic_cast<engine::RectTransform*>(target->transform()) : nullptr) {
        rect->SetAnchoredPosition(position);
    }
}

// Compares axis by axis, so a difference of 0.009 counts as equal and one of 0.02 does not.
// Callers compare against the live value, so skipped small steps cannot add up to more than this
// margin.
bool Near(engine::Vector3 a, engine::Vector3 b) {
    constexpr float kEpsilon = 0.01f;
    return std::fabs(a.x - b.x) < kEpsilon && std::fabs(a.y - b.y) < kEpsilon && std::fabs(a.z - b.z) < kEpsilon;
}

// Every shown cell of a list gets its moving part back (one may have been
// lifted into the opening view).
void ShowCellRoots(const engine::Ref<engine::RecyclingListView>& list) {
    engine::RecyclingListView* view = list.Get();
    if (!view) return;
    for (engine::ListCell* cell : view->ShownCells()) {
        // A cell that is no MailItemBase has no itemRoot, so the cast passes over it.
        if (auto* item = dynamic_cast<MailItemBase*>(cell)) {
            if (engine::RectTransform* root = item->itemRoot.Get()) root->gameObject()->SetActive(true);
        }
    }
}

}  // namespace

void MailPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    // The members' own values serve as defaults, so a template without these two fields keeps 0
    // and 1205.
    testHeight = fields.GetInt("testHeight", testHeight);
    ListHeight = fields.GetInt("ListHeight", ListHeight);
    // The fallback curves are flat: cells then sit at the base height, at full size and fully
    // opaque, whatever their distance.
    PosCurve = fields.GetCurve("PosCurve", engine::AnimationCurve::Constant(0.0f));
    ScaleCurve = fields.GetCurve("ScaleCurve", engine::AnimationCurve::Constant(1.0f));
    AlphaCurve = fields.GetCurve("AlphaCurve", engine::AnimationCurve::Constant(1.0f));
    fields.ReadRef("tableGroup", tableGroup);
    fields.ReadRef("visitorBtn", visitorBtn);
    fields.ReadRef("systemBtn", systemBtn);
    fields.ReadRef("visitorMailList", visitorMailList);
    fields.ReadRef("systemMailList", systemMailList);
    fields.ReadRef("closeBtn", closeBtn);
    fields.ReadRef("chooseMail", chooseMail);
    fields.ReadRef("chooseTitle", chooseTitle);
    fields.ReadRef("chooseSeal", chooseSeal);
    fields.ReadRef("chooseIcon", chooseIcon);
    fields.ReadRef("chooseBtnGroup", chooseBtnGroup);
    fields.ReadRef("consume", consume);
    fields.ReadRef("count", count);
    fields.ReadRef("openBtn", openBtn);
    fields.ReadRef("destroyBtn", destroyBtn);
}

void MailPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    // The callbacks hold a reference they test on each call instead of a bare pointer, so a list
    // that asks for a cell after the panel has gone gets null. Both lists start with no rows; the
    // real counts come with the first SetVisitorTable or SetSystemTable.
    const engine::Ref<MailPanel> self(this);
    if (engine::RecyclingListView* list = visitorMailList.Get()) {
        list->Initialize(0, [self](engine::RecyclingListView& view, int index) {
            MailPanel* panel = self.Get();
            return panel ? panel->OnGetVisitorItemByIndex(view, index) : nullptr;
        });
    }
    if (engine::RecyclingListView* list = systemMailList.Get()) {
        list->Initialize(0, [self](engine::RecyclingListView& view, int index) {
            MailPanel* panel = self.Get();
            return panel ? panel->OnGetSystemItemByIndex(view, index) : nullptr;
        });
    }
    if (TableGroup* group = tableGroup.Get()) group->InitChild(0, nullptr);
}

void MailPanel::RegisterUIEvent() {
    using Listener = engine::Button::ClickListener;
    // Each binding here has a twin in ClearUIComponents, and the two sets must stay in step. Taps
    // on cells are not bound here but when a cell is first set up.
    UGUIHelper::AddOnClickEvent(visitorBtn.Get(), Listener::Bind(this, &MailPanel::OnVisitorBtnClick));
    UGUIHelper::AddOnClickEvent(systemBtn.Get(), Listener::Bind(this, &MailPanel::OnSystemBtnClick));
    UGUIHelper::AddOnClickEvent(destroyBtn.Get(), Listener::Bind(this, &MailPanel::OnDestroyBtnClick));
    UGUIHelper::AddOnClickEvent(openBtn.Get(), Listener::Bind(this, &MailPanel::OnOpenBtnClick));
    UGUIHelper::AddOnClickEvent(closeBtn.Get(), Listener::Bind(this, &MailPanel::OnCloseBtnClick));
}

void MailPanel::ClearUIComponents() {
    using Listener = engine::Button::ClickListener;
    // The order matters: the tweens stop while their targets are still known, and the listeners
    // come off before the references are dropped, since a cleared reference no longer leads to its
    // button.
    StopOpening();
    UGUIHelper::RemoveListener(visitorBtn.Get(), Listener::Bind(this, &MailPanel::OnVisitorBtnClick));
    UGUIHelper::RemoveListener(systemBtn.Get(), Listener::Bind(this, &MailPanel::OnSystemBtnClick));
    UGUIHelper::RemoveListener(destroyBtn.Get(), Listener::Bind(this, &MailPanel::OnDestroyBtnClick));
    UGUIHelper::RemoveListener(openBtn.Get(), Listener::Bind(this, &MailPanel::OnOpenBtnClick));
    UGUIHelper::RemoveListener(closeBtn.Get(), Listener::Bind(this, &MailPanel::OnCloseBtnClick));
    tableGroup = nullptr;
    visitorBtn = nullptr;
    systemBtn = nullptr;
    visitorMailList = nullptr;
    systemMailList = nullptr;
    closeBtn = nullptr;
    chooseMail = nullptr;
    chooseTitle = nullptr;
    chooseSeal = nullptr;
    chooseIcon = nullptr;
    chooseBtnGroup = nullptr;
    consume = nullptr;
    count = nullptr;
    openBtn = nullptr;
    destroyBtn = nullptr;
    liftedRoot_ = nullptr;
}

void MailPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    // The last opening may have been left half done, so the list view is restored first. InitData
    // has to follow before a tab is set, because the tab takes its row count from the vectors.
    SetNormal();
    InitData();
    // CurTable is -1 before the first show and after the close button hid the panel, so both cases
    // start on the letters; a panel last left on tab 1 returns there.
    if (CurTable == 1) {
        SetSystemTable(false);
    } else {
        SetVisitorTable(false);
    }
}

// Rebuilds both vectors from scratch, so cells must be refreshed afterwards. Without a GameManager
// only the empty entries remain.
void MailPanel::InitData() {
    visitorMails.clear();
    systemMails.clear();
    const GameManager* game = GameManager::Instance();
    std::vector<VisitorMailDetail> letters = game ? game->GetVisitorMail() : std::vector<VisitorMailDetail>{};
    // The largest validTime comes first and equal times keep the game's order: 30, 50, 30 becomes
    // 50, then the first 30, then the second. The system mails below are not sorted.
    std::stable_sort(letters.begin(), letters.end(),
                     [](const VisitorMailDetail& a, const VisitorMailDetail& b) { return a.validTime > b.validTime; });
    for (const VisitorMailDetail& letter : letters) {
        // The row supplies the title and icon of the opening view, so a letter without one is left
        // out of the list.
        if (!StoryMailModel::Instance().GetStoryMailById(letter.id)) {
            Log::W("Letter " + std::to_string(letter.id) + " has no letter row; it is not listed");
            continue;
        }
        visitorMails.emplace_back(letter);
    }
    // Both branches meet in a temporary vector that lives until the loop ends, so the elements can
    // be taken by reference.
    for (const SystemMailDetail& mail : game ? game->GetSystemMail() : std::vector<SystemMailDetail>{}) {
        systemMails.emplace_back(mail);
    }
    // The empty entries let the last mails reach the snap centre.
    for (int i = 0; i < kEmptyEntries; ++i) {
        visitorMails.emplace_back(std::nullopt);
        systemMails.emplace_back(std::nullopt);
    }
}

void MailPanel::SetVisitorTable(bool moveToStart) {
    // LateUpdate chooses the list to restyle by this value.
    CurTable = 0;
    if (TableGroup* group = tableGroup.Get()) group->SetTable(0);
    if (engine::RecyclingListView* list = visitorMailList.Get()) {
        list->SetItemCount(static_cast<int>(visitorMails.size()), moveToStart);
        // The row count may be the same as before while the mails behind the indexes have changed,
        // so the shown cells are refreshed as well.
        list->RefreshShownCells();
    }
}

void MailPanel::SetSystemTable(bool moveToStart) {
    CurTable = 1;
    if (TableGroup* group = tableGroup.Get()) group->SetTable(1);
    if (engine::RecyclingListView* list = systemMailList.Get()) {
        list->SetItemCount(static_cast<int>(systemMails.size()), moveToStart);
        list->RefreshShownCells();
    }
}

void MailPanel::OnVisitorBtnClick() { SetVisitorTable(true); }

void MailPanel::OnSystemBtnClick() {
    // Ends an opening that is still running, so that no lifted letter stays up over the system
    // mails.
    SetNormal();
    SetSystemTable(true);
}

// Brings the panel back to the plain list from any stage of an opening, and does no harm when none
// is running. The tweens are stopped first; otherwise they could go on fading the tabs that are
// restored here.
void MailPanel::SetNormal() {
    StopOpening();
    EnableSnap = true;
    if (engine::CanvasGroup* group = chooseBtnGroup.Get()) group->SetAlpha(0.0f);
    SetShown(chooseMail, false);
    if (TableGroup* group = tableGroup.Get()) {
        group->gameObject()->SetActive(true);
        // The opening both fades this group to 0 and switches it off, so both have to be undone.
        if (auto* fade = group->GetComponent<engine::CanvasGroup>()) fade->SetAlpha(1.0f);
    }
    // The lifted part is restored by its own reference because its cell may no longer be among the
    // shown ones.
    if (engine::RectTransform* root = liftedRoot_.Get()) root->gameObject()->SetActive(true);
    liftedRoot_ = nullptr;
    ShowCellRoots(visitorMailList);
    ShowCellRoots(systemMailList);
}

// Finished tweens stay in the vector until this runs, so one complete opening gathers up to six:
// the lift, four that move to the centre view, and the button fade.
void MailPanel::StopOpening() {
    for (const engine::TweenPtr& tween : opening_) {
        if (tween) tween->Kill();
    }
    opening_.clear();
}

// Hands the list a cell for one row. An index outside the vector gives null, and an empty entry
// gives the filler cell, which gets no data and no tap handler.
engine::ListCell* MailPanel::OnGetVisitorItemByIndex(engine::RecyclingListView& list, int index) {
    if (index < 0 || index >= static_cast<int>(visitorMails.size())) return nullptr;
    const std::optional<VisitorMailDetail>& entry = visitorMails[static_cast<std::size_t>(index)];
    if (!entry) return list.NewCell(kEmptyCell);
    engine::ListCell* cell = list.NewCell(kVisitorCell);
    auto* item = dynamic_cast<VisitorMailItem*>(cell);
    if (!item) return cell;
    // Cells are reused for other rows, so the handler is attached once only. It does not capture
    // the row; the cell passes its current one at the tap.
    if (!cell->initialized()) {
        item->InitItem();
        item->onItemClick = [self = engine::Ref<MailPanel>(this)](int row, const std::any& clickData) {
            if (MailPanel* panel = self.Get()) panel->OnVisitorItemClick(row, clickData);
        };
        cell->SetInitialized();
    }
    // Done on every call, since a reused cell still carries its former mail. The any holds a copy,
    // so a later InitData does not touch what the cell was given.
    item->SetItemData(std::any(*entry), index, -1);
    return cell;
}

// Follows the same steps as the letters' version, with the system cell and its own tap handler.
engine::ListCell* MailPanel::OnGetSystemItemByIndex(engine::RecyclingListView& list, int index) {
    if (index < 0 || index >= static_cast<int>(systemMails.size())) return nullptr;
    const std::optional<SystemMailDetail>& entry = systemMails[static_cast<std::size_t>(index)];
    if (!entry) return list.NewCell(kEmptyCell);
    engine::ListCell* cell = list.NewCell(kSystemCell);
    auto* item = dynamic_cast<SystemMailItem*>(cell);
    if (!item) return cell;
    if (!cell->initialized()) {
        item->InitItem();
        item->onItemClick = [self = engine::Ref<MailPanel>(this)](int row, const std::any& clickData) {
            if (MailPanel* panel = self.Get()) panel->OnSystemItemClick(row, clickData);
        };
        cell->SetInitialized();
    }
    item->SetItemData(std::any(*entry), index, -1);
    return cell;
}

void MailPanel::LateUpdate() {
    // During an opening the lift tween moves an itemRoot, and the restyling would write that same
    // position back every frame.
    if (!EnableSnap) return;
    engine::RecyclingListView* list = CurTable != 0 ? systemMailList.Get() : visitorMailList.Get();
    if (list) UpdateSnapLook(*list);
}

void MailPanel::UpdateSnapLook(engine::RecyclingListView& list) {
    // Comes before the loop below, which reads each cell's distance from the snap centre.
    list.UpdateSnapData();
    const std::vector<engine::ListCell*> cells = list.ShownCells();
    const int n = static_cast<int>(cells.size());
    // Earlier cells are drawn above later ones; the order is touched only
    // when it is not that already.
    bool ordered = true;
    for (int i = 1; i < n && ordered; ++i) {
        ordered = cells[static_cast<std::size_t>(i - 1)]->transform()->GetSiblingIndex() >
                  cells[static_cast<std::size_t>(i)]->transform()->GetSiblingIndex();
    }
    for (int i = 0; i < n; ++i) {
        engine::ListCell* cell = cells[static_cast<std::size_t>(i)];
        // With four cells the indexes become 3, 2, 1, 0, so the first cell ends up last among them
        // and is drawn on top.
        if (!ordered) cell->transform()->SetSiblingIndex(n - 1 - i);
        auto* item = dynamic_cast<MailItemBase*>(cell);
        engine::RectTransform* root = item ? item->itemRoot.Get() : nullptr;
        if (!root) continue;
        // With the default 0 and 1205, a distance of -602.5 gives t = 0.5, and +602.5 gives the
        // same t. Fade and shift are therefore alike on both sides, while the scale curve applies
        // only to negative d. The max keeps a ListHeight of 0 from dividing by zero.
        const float d = cell->distanceFromSnapCenter() + static_cast<float>(testHeight);
        const float t = std::fabs(d) / static_cast<float>(std::max(1, ListHeight));
        if (auto* fade = root->gameObject()->GetComponent<engine::CanvasGroup>()) fade->SetAlpha(AlphaCurve.Evaluate(t));
        const float scale = d < 0.0f ? ScaleCurve.Evaluate(t) : 1.0f;
        // Written only when the look moves: the layout's own rounding would
        // otherwise count as a change every frame and keep an idle list redrawing.
        if (!Near(root->localScale(), {scale, scale, 1.0f})) root->SetLocalScale({scale, scale, 1.0f});
        const engine::Vector3 place{0.0f, PosCurve.Evaluate(t) * kSnapPositionScale + kSnapPositionBase, 0.0f};
        if (!Near(root->localPosition(), place)) root->SetLocalPosition(place);
    }
}

bool MailPanel::LetterStillThere(int letterId) const {
    const GameManager* game = GameManager::Instance();
    if (!game) return false;
    // Asks the game and not visitorMails, which is only a copy from the last InitData.
    for (const VisitorMailDetail& letter : game->GetVisitorMail()) {
        if (letter.id == letterId) return true;
    }
    return false;
}

void MailPanel::OnVisitorItemClick(int index, const std::any& clickData) {
    // The empty entries at the end are turned away here along with bad indexes, so the dereference
    // below is valid.
    if (index < 0 || index >= static_cast<int>(visitorMails.size()) || !visitorMails[static_cast<std::size_t>(index)]) {
        return;
    }
    // Taken by value because Refresh clears and refills the vector.
    const VisitorMailDetail letter = *visitorMails[static_cast<std::size_t>(index)];
    if (!LetterStillThere(letter.id)) {
        Log::W("Letter " + std::to_string(letter.id) + " is no longer there");
        Refresh();
        return;
    }
    // From here until SetNormal the cells are no longer restyled, and the close button goes back
    // to the list instead of hiding the panel.
    EnableSnap = false;
    // The open and destroy buttons take their letter id from here.
    _VisitorMailDetail = letter;
    if (letter.status == 1) {
        OpenLetterDetail(letter.id);
        return;
    }
    const StoryMail* row = StoryMailModel::Instance().GetStoryMailById(letter.id);
    if (engine::Text* text = chooseTitle.Get()) text->SetText(row ? DocModel::Instance().GetDocFastById(row->title) : "");
    const AdManager* ads = AdManager::Instance();
    const bool adReady = ads && ads->IsReady();
    SetShown(consume, adReady);
    SetShown(openBtn, adReady);
    if (engine::Text* text = count.Get()) text->SetText("+" + std::to_string(ConstDataModel::Instance().GetInt(kAdWoodId)));
    // With an advertisement ready there are two buttons and this one moves aside to x = -107;
    // alone it sits at x = 0. The height is the same.
    SetAnchored(destroyBtn, adReady ? kTearWithAdPosition : kTearAlonePosition);

    // The pointer form of any_cast gives null for another type instead of throwing. The type must
    // match exactly, so a cell has to send its itemRoot as this very Ref.
    const engine::Ref<engine::RectTransform>* given = std::any_cast<engine::Ref<engine::RectTransform>>(&clickData);
    engine::RectTransform* root = given ? given->Get() : nullptr;
    engine::RectTransform* view = chooseMail.Get();
    if (!root || !view) return;
    StopOpening();
    liftedRoot_ = root;
    const engine::Ref<MailPanel> self(this);
    // Copied out so that the callback, which runs half a second later, does not hold on to the
    // row.
    const int iconId = row ? row->icon : 0;
    // The target is relative to the current place: a part at 125 rises to 225. InBack dips a
    // little the other way before it rises.
    auto lift = engine::Tweens::LocalMoveY(root, root->localPosition().y + kLift, kLiftSeconds);
    lift->SetEase(engine::Ease::InBack);
    lift->OnComplete([self, iconId] {
        MailPanel* panel = self.Get();
        // Checked again because the panel or its parts may have gone during the lift. A cleared
        // liftedRoot_ also ends the opening here.
        engine::RectTransform* lifted = panel ? panel->liftedRoot_.Get() : nullptr;
        engine::RectTransform* choose = panel ? panel->chooseMail.Get() : nullptr;
        if (!lifted || !choose) return;
        // The opening view takes over the look of the lifted part, so the swap below is not seen
        // as a jump. The place is copied in world space because the two need not share a parent.
        choose->SetLocalScale(lifted->localScale());
        choose->SetPosition(lifted->position());
        choose->SetLocalRotation(lifted->localRotation());
        SetShown(panel->chooseSeal, true);
        SetShown(panel->chooseIcon, true);
        if (engine::Image* icon = panel->chooseIcon.Get()) {
            AtlasManager* atlases = AtlasManager::Instance();
            icon->SetSprite(atlases ? atlases->GetIconById(iconId) : nullptr);
        }
        lifted->gameObject()->SetActive(false);
        choose->gameObject()->SetActive(true);
        if (TableGroup* group = panel->tableGroup.Get()) {
            if (engine::Ref<engine::CanvasGroup> fade = group->GetComponent<engine::CanvasGroup>(); fade.Get()) {
                fade->SetAlpha(1.0f);
                auto out = engine::Tweens::To<float>(
                    [fade] { return fade.Get() ? fade->alpha() : 0.0f; },
                    [fade](const float& v) {
                        if (fade.Get()) fade->SetAlpha(v);
                    },
                    0.0f, kLiftSeconds);
                // Alpha 0 alone would leave the tabs active, so the group is switched off once the
                // fade has ended.
                out->OnComplete([fade] {
                    if (fade.Get()) fade->gameObject()->SetActive(false);
                });
                panel->opening_.push_back(out);
            }
        }
        // Scale, rotation and place run side by side for the same half second and end at full
        // size, upright, at the parent's origin.
        panel->opening_.push_back(engine::Tweens::Scale(choose, 1.0f, kLiftSeconds));
        panel->opening_.push_back(engine::Tweens::LocalRotate(choose, {0.0f, 0.0f, 0.0f}, kLiftSeconds));
        auto move = engine::Tweens::LocalMove(choose, {0.0f, 0.0f, 0.0f}, kLiftSeconds);
        move->SetEase(engine::Ease::OutBack);
        // The buttons wait for the view to arrive. Counted from the tap, the lift ends at 0.5 s,
        // the move at 1.0 s and the button fade at 1.5 s.
        move->OnComplete([self] {
            MailPanel* owner = self.Get();
            if (!owner) return;
            const engine::Ref<engine::CanvasGroup> buttons = owner->chooseBtnGroup;
            if (!buttons.Get()) return;
            buttons->SetAlpha(0.0f);
            owner->opening_.push_back(engine::Tweens::To<float>(
                [buttons] { return buttons.Get() ? buttons->alpha() : 0.0f; },
                [buttons](const float& v) {
                    if (buttons.Get()) buttons->SetAlpha(v);
                },
                1.0f, kLiftSeconds));
        });
        panel->opening_.push_back(move);
    });
    // The callbacks add the later stages to the same vector, so StopOpening can reach whichever
    // stage is running.
    opening_.push_back(lift);
}

void MailPanel::OnOpenBtnClick() {
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        Log::W("No advertisements here; the letter stays sealed");
        return;
    }
    // Copied now, because _VisitorMailDetail may hold another letter by the time the advertisement
    // and the request are done.
    const int letterId = _VisitorMailDetail.id;
    ads->ShowAd([self = engine::Ref<MailPanel>(this), letterId](bool watched) {
        if (!watched || !self.Get()) return;
        GameManager* game = GameManager::Instance();
        if (!game) return;
        game->RequestAdOpenMail([self, letterId] {
            MailPanel* panel = self.Get();
            if (AudioManager* audio = AudioManager::Instance()) audio->PlayShot(kOpenedSound);
            // Set before the panel is tested, so the letter counts as opened even if the panel has
            // gone in the meantime.
            if (GameManager* owner = GameManager::Instance()) owner->SetStoryEndingStatus(letterId, 1);
            if (!panel) return;
            // Has to follow the status change, since InitData copies the status from the game.
            panel->Refresh();
            // The toast names the fixed amount the advertisement brings.
            MessageTips::Show(DocModel::Instance().GetFormat(kAdWoodToastDoc, kAdWoodToastAmount));
            panel->OpenLetterDetail(letterId);
        });
    });
}

// Opens the letter without an advertisement: the same status and the same detail screen, but at
// once and with no wood toast.
void MailPanel::OnDestroyBtnClick() {
    const int letterId = _VisitorMailDetail.id;
    if (GameManager* game = GameManager::Instance()) game->SetStoryEndingStatus(letterId, 1);
    Refresh();
    OpenLetterDetail(letterId);
}

// Reloads the mails and redraws the letters without moving to the start. Unlike SetVisitorTable it
// leaves CurTable and the tabs alone.
void MailPanel::Refresh() {
    InitData();
    if (engine::RecyclingListView* list = visitorMailList.Get()) {
        list->SetItemCount(static_cast<int>(visitorMails.size()), false);
        list->RefreshShownCells();
    }
}

void MailPanel::OpenLetterDetail(int letterId) {
    auto data = std::make_shared<MailDetailPanelData>();
    data->visitorMailId = letterId;
    data->showJumpBtn = true;
    UIMgr::OpenPanel<MailDetailPanel>(UILevel::Level1, data);
}

void MailPanel::OnCloseBtnClick() {
    // While a letter is open the first press returns to the list, and a second one hides the
    // panel.
    if (!EnableSnap) {
        SetNormal();
        return;
    }
    CurTable = -1;
    UIMgr::HidePanel(this);
}

void MailPanel::OnSystemItemClick(int index, const std::any& clickData) {
    (void)clickData;
    Log::I("OnSystemItemClick " + std::to_string(index));
    if (index < 0 || index >= static_cast<int>(systemMails.size()) || !systemMails[static_cast<std::size_t>(index)]) {
        return;
    }
    auto data = std::make_shared<MailDetailPanelData>();
    data->systemMail = *systemMails[static_cast<std::size_t>(index)];
    // The detail gets a list holding just the tapped mail. EnableSnap stays as it is, since
    // nothing is lifted out of the list.
    data->systemMailList = {*data->systemMail};
    UIMgr::OpenPanel<MailDetailPanel>(UILevel::Level1, data);
}
