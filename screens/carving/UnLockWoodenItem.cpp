/*
 * Fills a list cell from a type-erased row and keeps what a later press needs. SetItemData is the
 * way in: it drops the state of the previous row, tests which type the std::any holds and hands
 * over to the price layout or the owned-count layout. Those store the description text in
 * itemDesc, and a press of descBtn sends that text out as an event, so a press reports the row
 * that was set last.
 */
#include "screens/carving/UnLockWoodenItem.h"

#include "core/tables/DocModel.h"
#include "core/tables/models/ItemModel.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/util/UGUIHelper.h"

namespace {

constexpr int kOwnedDoc = 3;
constexpr int kNoItemNameDoc = 612;
constexpr int kNoItemDescDoc = 613;

// A reference that resolves to nothing is skipped, so a template without this text still gets its
// other widgets filled.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* widget = text.Get()) widget->SetText(value);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace

void UnLockWoodenItem::Deserialize(const engine::ComponentFields& fields) {
    ItemDataView::Deserialize(fields);
    fields.ReadRef("itemName", itemName);
    fields.ReadRef("itemRequire", itemRequire);
    fields.ReadRef("itemOwn", itemOwn);
    fields.ReadRef("kuang", kuang);
    fields.ReadRef("woodenImage", woodenImage);
    fields.ReadRef("Req", Req);
    fields.ReadRef("Own", Own);
    fields.ReadRef("descBtn", descBtn);
}

void UnLockWoodenItem::InitItem() {
    ItemDataView::InitItem();
    UGUIHelper::AddOnClickEvent(descBtn.Get(),
                                engine::Button::ClickListener::Bind(this, &UnLockWoodenItem::OnDescBtnClick));
}

void UnLockWoodenItem::SetItemData(const std::any& data, int index, int curIdx) {
    ItemDataView::SetItemData(data, index, curIdx);
    ClickData = engine::Ref<engine::Image>(woodenImage.Get());
    // A cell can be filled again with another kind of row, so what the last one left goes first.
    // ShowAttachment relies on this: for an item id without a table row it returns without writing
    // itemDesc, which then stays empty.
    woodCarving.reset();
    attachment.reset();
    itemDesc.clear();
    // The pointer form of any_cast gives null on a mismatch instead of throwing, and it matches
    // the exact stored type, so the rows must be put into the any by value, not as pointers.
    if (const auto* row = std::any_cast<WoodCarving>(&data)) {
        ShowCarving(*row, index, curIdx);
    } else if (const auto* owned = std::any_cast<Attachment>(&data)) {
        ShowAttachment(*owned, index, curIdx);
    } else {
        ShowFrame(false);
    }
}

void UnLockWoodenItem::ShowCarving(const WoodCarving& row, int index, int curIdx) {
    woodCarving = row;
    ShowGroups(true);
    if (engine::Image* icon = woodenImage.Get()) {
        AtlasManager* atlases = AtlasManager::Instance();
        icon->SetSprite(atlases ? atlases->GetIconById(row.icon) : nullptr);
        // White undoes the fully transparent colour ShowAttachment gives the icon when there is no
        // item to draw. The sprite is set before SetNativeSize because the size is taken from it.
        icon->SetColor(engine::Color::White());
        icon->SetNativeSize();
    }
    ShowFrame(index == curIdx);
    if (engine::Button* button = descBtn.Get()) button->gameObject()->SetActive(true);
    const DocModel& docs = DocModel::Instance();
    SetText(itemName, docs.GetDocFastById(row.name));
    itemDesc = docs.GetDocFastById(row.desc);
    SetText(itemRequire, std::to_string(row.price));
}

void UnLockWoodenItem::ShowAttachment(const Attachment& owned, int index, int curIdx) {
    ShowGroups(false);
    ShowFrame(index == curIdx);
    if (engine::Button* button = descBtn.Get()) button->gameObject()->SetActive(true);
    const DocModel& docs = DocModel::Instance();
    engine::Image* icon = woodenImage.Get();
    // An id of -1 is tested before the table lookup so that it gets its own name and description
    // instead of the blank name of an unknown id.
    if (owned.itemid == -1) {
        if (icon) icon->SetColor(engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
        SetText(itemOwn, "");
        SetText(itemName, docs.GetDocFastById(kNoItemNameDoc));
        itemDesc = docs.GetDocFastById(kNoItemDescDoc);
        return;
    }
    const Item* row = ItemModel::Instance().GetItemById(owned.itemid);
    if (!row) {
        // The bag lists only known items; a row that went missing shows nothing.
        if (icon) icon->SetColor(engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
        SetText(itemOwn, "");
        SetText(itemName, "");
        return;
    }
    // Set only once the lookup has succeeded, so an empty attachment means either the -1 row or an
    // id the table lacks.
    attachment = *row;
    if (icon) {
        AtlasManager* atlases = AtlasManager::Instance();
        icon->SetSprite(atlases ? atlases->GetIconById(row->icon) : nullptr);
        icon->SetColor(engine::Color::White());
        icon->SetNativeSize();
    }
    SetText(itemName, docs.GetDocFastById(row->name));
    itemDesc = docs.GetDocFastById(row->desc);
    SetText(itemOwn, docs.GetFormat(kOwnedDoc, owned.num));
}

void UnLockWoodenItem::ShowFrame(bool shown) { SetShown(kuang, shown); }

// One flag drives both groups in opposite directions: true shows Req and hides Own, false the
// reverse, so price and owned count are not shown together.
void UnLockWoodenItem::ShowGroups(bool price) {
    SetShown(Req, price);
    SetShown(Own, !price);
}

void UnLockWoodenItem::OnDescBtnClick() {
    KEventSystem::SendEvent(GameSystemEvents::MakeWoodListItemTips, {itemDesc});
}
