/*
 * Draws one credits row from a Staff value. SetItemData writes the name, works out from the row
 * whether it can be tapped, then opens or hides the word bubble by comparing the row's index with
 * the selected one. The pop tween is kept between calls so that a refill can stop it.
 */
#include "screens/settings/SettingMemberItem.h"

#include "core/tables/DocModel.h"
#include "core/tables/rows/Staff.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"

void SettingMemberItem::Deserialize(const engine::ComponentFields& fields) {
    ItemDataView::Deserialize(fields);
    fields.ReadRef("member", member);
    fields.ReadRef("word", word);
    fields.ReadRef("wordRoot", wordRoot);
    fields.ReadRef("popRoot", popRoot);
}

void SettingMemberItem::SetItemData(const std::any& data, int index, int curIdx) {
    ItemDataView::SetItemData(data, index, curIdx);
    const Staff* row = std::any_cast<Staff>(&data);
    if (!row) return;
    transform()->SetSiblingIndex(index);
    const DocModel& docs = DocModel::Instance();
    engine::Text* name = member.Get();
    if (name) name->SetText(docs.GetDocFastById(row->name));

    mClickable = row->word != kNoWord;
    if (name) name->SetUnderline(mClickable);
    if (engine::GameObject* marker = popRoot.Get()) marker->SetActive(mClickable);
    if (engine::Button* button = itemBtn.Get()) button->SetInteractable(mClickable);
    if (mClickable) {
        if (engine::Text* text = word.Get()) text->SetText(docs.GetDocFastById(row->word));
    }

    // Stopped before the early returns below, so a refilled cell does not go on scaling for its
    // former row.
    if (mPopTween) mPopTween->Kill();
    engine::GameObject* bubble = wordRoot.Get();
    if (!bubble) return;
    // Index 3 with curIdx 3 still stays closed when the row's word is -1.
    const bool selected = mClickable && index == curIdx;
    bubble->SetActive(selected);
    if (!selected) return;
    engine::Transform* bubbleTransform = bubble->transform();
    // Starting from zero gives the tween to 1 its growth; OutBack overshoots slightly and settles.
    bubbleTransform->SetLocalScale({0.0f, 0.0f, 0.0f});
    mPopTween = engine::Tweens::Scale(bubbleTransform, 1.0f, kPopSeconds);
    mPopTween->SetEase(engine::Ease::OutBack);
}
