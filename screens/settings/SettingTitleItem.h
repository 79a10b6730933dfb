#pragma once
// A heading row of the credits: the group's title (text title + 1000).
// Template field: "title" (a reference).
#include "engine/core/object/Ref.h"
#include "engine/ui/graphics/Text.h"
#include "framework/widgets/ItemDataView.h"

class SettingTitleItem : public ItemDataView {
public:
    static constexpr int kTitleDocOffset = 1000;

    engine::Ref<engine::Text> title;

    // Data: a Staff heading row.
    void SetItemData(const std::any& data, int index, int curIdx) override;

    void Deserialize(const engine::ComponentFields& fields) override;
};
