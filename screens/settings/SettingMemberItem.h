#pragma once
// A person's row of the credits: the name, and for someone with a word the
// marker and an underlined, tappable name; the selected row shows the word in
// a bubble that pops up.
// Template fields (references): "member", "word" (texts), "wordRoot",
// "popRoot" (objects), and the cell's "itemBtn".
#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "engine/ui/graphics/Text.h"
#include "framework/widgets/ItemDataView.h"

class SettingMemberItem : public ItemDataView {
public:
    static constexpr float kPopSeconds = 0.3f;
    static constexpr int kNoWord = -1;

    engine::Ref<engine::Text> member;
    engine::Ref<engine::Text> word;
    engine::Ref<engine::GameObject> wordRoot;
    engine::Ref<engine::GameObject> popRoot;

    // Data: a Staff row; curIdx is the list's selected row.
    void SetItemData(const std::any& data, int index, int curIdx) override;
    bool Clickable() const { return mClickable; }

    void Deserialize(const engine::ComponentFields& fields) override;

private:
    bool mClickable = false;
    engine::TweenPtr mPopTween;
};
