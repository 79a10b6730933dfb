/*
 * Draws the rows of the mail lists and the attachment slots of the detail panel. The two list
 * cells share MailItemBase, which holds the template parts and the unread look; each SetItemData
 * unpacks its own record type, keeps a copy, points ClickData at the cell's root and sets title
 * and seal. MailAttItem takes no record: its owner passes ready values to Fill or hides it with
 * SetShown.
 */
#include "screens/mail/MailItems.h"

#include <string>

#include "core/tables/DocModel.h"
#include "core/tables/models/StoryMailModel.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/log/Log.h"

namespace {

// Without an AtlasManager the sprite is set to null, which removes the one shown before.
void SetIcon(const engine::Ref<engine::Image>& image, int iconId) {
    engine::Image* target = image.Get();
    if (!target) return;
    AtlasManager* atlases = AtlasManager::Instance();
    target->SetSprite(atlases ? atlases->GetIconById(iconId) : nullptr);
}

}  // namespace

void MailItemBase::Deserialize(const engine::ComponentFields& fields) {
    ItemDataView::Deserialize(fields);
    fields.ReadRef("title", title);
    fields.ReadRef("itemRoot", itemRoot);
    fields.ReadRef("ItemIcon", ItemIcon);
    fields.ReadRef("ItemSeal", ItemSeal);
}

void MailItemBase::OnEnable() {
    if (engine::RectTransform* root = itemRoot.Get()) root->gameObject()->SetActive(true);
}

// Puts the root back at its local origin, so a cell enabled again does not start from a shifted
// position.
void MailItemBase::OnDisable() {
    if (engine::RectTransform* root = itemRoot.Get()) root->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

// Seal and icon go together: both show for an unread mail and both are hidden for a read one.
void MailItemBase::ShowUnread(bool unread) {
    if (engine::Image* seal = ItemSeal.Get()) seal->gameObject()->SetActive(unread);
    if (engine::Image* icon = ItemIcon.Get()) icon->gameObject()->SetActive(unread);
}

void VisitorMailItem::SetItemData(const std::any& data, int index, int curIdx) {
    ItemDataView::SetItemData(data, index, curIdx);
    const auto* letter = std::any_cast<VisitorMailDetail>(&data);
    // Data of another type leaves the cell's own record and look unchanged.
    if (!letter) return;
    _VisitorMailDetail = *letter;
    ClickData = itemRoot;
    const StoryMail* row = StoryMailModel::Instance().GetStoryMailById(letter->id);
    // A letter's title comes from the tables through its id; when the row is missing the title is
    // blanked, so a reused cell does not keep another letter's title.
    if (engine::Text* text = title.Get()) text->SetText(row ? DocModel::Instance().GetDocFastById(row->title) : "");
    if (row) SetIcon(ItemIcon, row->icon);
    ShowUnread(letter->status == 0);
}

void SystemMailItem::SetItemData(const std::any& data, int index, int curIdx) {
    ItemDataView::SetItemData(data, index, curIdx);
    const auto* mail = std::any_cast<SystemMailDetail>(&data);
    if (!mail) return;
    _SystemMailDetail = *mail;
    ClickData = itemRoot;
    // A system mail carries its title as text, so no table lookup is needed.
    if (engine::Text* text = title.Get()) text->SetText(mail->title);
    ShowUnread(mail->state == 0);
}

void MailAttItem::Deserialize(const engine::ComponentFields& fields) {
    UIElement::Deserialize(fields);
    fields.ReadRef("attItemRoot", attItemRoot);
    fields.ReadRef("mailAttIcon", mailAttIcon);
    fields.ReadRef("mailAttNum", mailAttNum);
    fields.ReadRef("mailAttName", mailAttName);
    fields.ReadRef("mailGetMask", mailGetMask);
}

void MailAttItem::Fill(int iconId, const std::string& name, int count, bool claimed) {
    // The slot may have been hidden for an earlier mail, so it is shown again before it is filled.
    SetShown(true);
    SetIcon(mailAttIcon, iconId);
    if (engine::Text* text = mailAttName.Get()) text->SetText(name);
    if (engine::Text* text = mailAttNum.Get()) text->SetText(std::to_string(count));
    // Set for both values, so a claimed mail's mask does not stay on when the slot is reused for
    // an unclaimed one.
    if (engine::GameObject* mask = mailGetMask.Get()) mask->SetActive(claimed);
}

// Switches the inner root when the template has one, and otherwise the slot's own object.
void MailAttItem::SetShown(bool shown) {
    if (engine::GameObject* root = attItemRoot.Get()) {
        root->SetActive(shown);
    } else if (engine::GameObject* self = gameObject()) {
        self->SetActive(shown);
    }
}

void MailAttItem::OnBeforeDestroy() {
    attItemRoot = nullptr;
    mailAttIcon = nullptr;
    mailAttNum = nullptr;
    mailAttName = nullptr;
    mailGetMask = nullptr;
}
