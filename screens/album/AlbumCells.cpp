/*
 * Fills the album list's cells from the data handed to SetItemData: a Story pointer for a story
 * cell, an int marker for a title or notice row. The base class gets each call first; then the
 * std::any is read through the pointer form of any_cast, which gives null on another type instead
 * of throwing. A story cell becomes empty, uncollected or collected, and the first two end the
 * call early. Cells are reused for different rows, so parts are switched off as deliberately as
 * they are switched on.
 */
#include "screens/album/AlbumCells.h"

#include <string>
#include <type_traits>
#include <vector>

#include "core/game/GameManager.h"
#include "core/tables/DocModel.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/localisation/AtlasManager.h"

namespace {

// Switches a part on or off and skips one the template left unset. The choice is made at compile
// time because a GameObject is switched itself, while a component is switched through the object
// that carries it.
template <class T>
void Show(const engine::Ref<T>& part, bool shown) {
    if (T* target = part.Get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            target->SetActive(shown);
        } else {
            target->gameObject()->SetActive(shown);
        }
    }
}

void SetAlpha(const engine::Ref<engine::Image>& image, float alpha) {
    if (engine::Image* target = image.Get()) target->SetAlpha(alpha);
}

bool HasLetter(const std::vector<VisitorMailDetail>& letters, int letterId) {
    for (const VisitorMailDetail& letter : letters) {
        if (letter.id == letterId) return true;
    }
    return false;
}

}  // namespace

engine::Image* SeasonBackgroundOf(engine::GameObject* row) {
    if (!row) return nullptr;
    engine::Transform* child = row->transform()->Find("seasonbg");
    return child ? child->gameObject()->GetComponent<engine::Image>() : nullptr;
}

void CollectItem::Deserialize(const engine::ComponentFields& fields) {
    ItemDataView::Deserialize(fields);
    fields.ReadRef("ItemIcon", ItemIcon);
    fields.ReadRef("ItemName", ItemName);
    fields.ReadRef("ItemNameBg", ItemNameBg);
    fields.ReadRef("ItemNew", ItemNew);
    fields.ReadRef("ItemEnding1", ItemEnding1);
    fields.ReadRef("ItemEnding2", ItemEnding2);
    fields.ReadRef("endingbg1", endingbg1);
    fields.ReadRef("endingbg2", endingbg2);
    fields.ReadRef("ItemEmpty", ItemEmpty);
}

// Clearing collect makes HasStory false, so a reused cell no longer reports the story it held
// before.
void CollectItem::ShowEmpty() {
    collect = Story{};
    Show(ItemEmpty, true);
    Show(ItemIcon, false);
    Show(ItemNew, false);
    Show(ItemName, false);
    Show(ItemNameBg, false);
    HideLetters();
    if (engine::Button* button = itemBtn.Get()) button->SetInteractable(false);
}

// Hides the marks in two ways, by alpha and by inactive object. SetItemData has to set both again
// before a mark can be seen.
void CollectItem::HideLetters() {
    SetAlpha(ItemEnding1, 0.0f);
    SetAlpha(ItemEnding2, 0.0f);
    Show(ItemEnding1, false);
    Show(ItemEnding2, false);
    Show(endingbg1, false);
    Show(endingbg2, false);
}

void CollectItem::SetItemData(const std::any& data, int index, int curIdx) {
    ItemDataView::SetItemData(data, index, curIdx);
    // The stored type must be exactly const Story*. A Story* or a Story held by value does not
    // match and ends up as an empty cell, just like a null pointer.
    const Story* const* given = std::any_cast<const Story*>(&data);
    const Story* story = given ? *given : nullptr;
    if (!story) {
        ShowEmpty();
        return;
    }
    if (story->id <= 0) return;
    collect = *story;
    const GameManager* game = GameManager::Instance();
    const bool main = story->isMain;
    if (!main) {
        Show(ItemEmpty, false);
        Show(ItemIcon, true);
        Show(ItemName, true);
    }
    Show(ItemNew, game && game->IsNewCollect(story->id));
    if (engine::Text* name = ItemName.Get()) name->SetText(DocModel::Instance().GetDocFastById(story->name));
    // With rare 0 or 2 the name has its background; with rare 1 it has none, and the endings
    // further down take kRareEndingSprite.
    Show(ItemNameBg, story->rare == 0 || story->rare == 2);

    // A missing game manager counts as not collected, so the code after the early return can use
    // game without a check.
    const bool collected = game && game->HasCollectedInShow(story->id);
    engine::Button* button = itemBtn.Get();
    if (!collected) {
        if (button) button->SetInteractable(false);
        Show(ItemIcon, false);
        if (engine::Text* name = ItemName.Get()) name->SetText("");
        HideLetters();
        return;
    }
    if (button) button->SetInteractable(true);
    if (engine::Image* icon = ItemIcon.Get()) {
        AtlasManager* atlases = AtlasManager::Instance();
        icon->SetSprite(atlases ? atlases->GetIconById(story->icon) : nullptr);
        // The sprite is set first because the native size is taken from it.
        icon->SetNativeSize();
        // An uncollected story may have switched this icon off earlier in the same cell, and for a
        // main story nothing above switches it on again.
        icon->gameObject()->SetActive(true);
    }
    Show(ItemName, true);
    if (main) {
        // Main stories send no letters.
        HideLetters();
        return;
    }
    const std::vector<VisitorMailDetail> letters = game->GetVisitorMail();
    AtlasManager* atlases = AtlasManager::Instance();
    const char* sprite = story->rare == 1 ? kRareEndingSprite : kEndingSprite;
    const struct {
        const engine::Ref<engine::Image>& mark;
        const engine::Ref<engine::Image>& background;
        int ending;
    } endings[] = {{ItemEnding1, endingbg1, story->ending1}, {ItemEnding2, endingbg2, story->ending2}};
    // An ending of -1 means there is none: mark and background both go. With ending1 = 12 and no
    // letter 12 in the mail, the background shows while the mark is active at alpha 0; once letter
    // 12 is there, the mark's alpha is 1.
    for (const auto& ending : endings) {
        SetAlpha(ending.mark, HasLetter(letters, ending.ending) ? 1.0f : 0.0f);
        Show(ending.mark, ending.ending != -1);
        Show(ending.background, ending.ending != -1);
        if (engine::Image* background = ending.background.Get()) {
            background->SetSprite(atlases ? atlases->GetIconByName(sprite) : nullptr);
        }
    }
}

void WoodTitleItem::Deserialize(const engine::ComponentFields& fields) {
    ItemDataView::Deserialize(fields);
    fields.ReadRef("itemName", itemName);
}

void WoodTitleItem::Awake() {
    if (!seasonbg.Get()) seasonbg = SeasonBackgroundOf(gameObject());
}

void WoodTitleItem::SetItemData(const std::any& data, int index, int curIdx) {
    ItemDataView::SetItemData(data, index, curIdx);
    const int* id = std::any_cast<int>(&data);
    // Covers a call that comes before Awake has found the child.
    if (!seasonbg.Get()) seasonbg = SeasonBackgroundOf(gameObject());
    const bool second = id && *id == -2;
    // Set before the marker is checked, so a reused row drops the season 2 background even when
    // its new data is no title marker.
    if (engine::Image* background = seasonbg.Get()) background->gameObject()->SetActive(second);
    if (!id || (*id != -1 && *id != -2)) return;
    if (engine::Text* name = itemName.Get()) {
        name->SetText(DocModel::Instance().GetDocFastById(second ? kSeason2TitleDoc : kSeason1TitleDoc));
    }
}

void WoodUpdateItem::Deserialize(const engine::ComponentFields& fields) {
    ItemDataView::Deserialize(fields);
    fields.ReadRef("itemName", itemName);
}

// Handles markers -3 and -4; other ids leave the text as it was.
void WoodUpdateItem::SetItemData(const std::any& data, int index, int curIdx) {
    ItemDataView::SetItemData(data, index, curIdx);
    const int* id = std::any_cast<int>(&data);
    if (!id) return;
    engine::Text* name = itemName.Get();
    if (!name) return;
    if (*id == -3) name->SetText(DocModel::Instance().GetDocFastById(kSeason2NoticeDoc));
    if (*id == -4) name->SetText(DocModel::Instance().GetDocFastById(kClosingNoticeDoc));
}
