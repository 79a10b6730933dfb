#pragma once
// A cell showing one granted item: its icon, name and count. It stands for
// the bag's cell in the gift reward panel where the game registers no bag
// cell of its own under the name "BagListItem".
// Template fields (references): "Icon" (image), "Name", "OwnNum" (texts).
#include "engine/core/object/Ref.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/widgets/ItemDataView.h"

class RewardItemCell : public ItemDataView {
public:
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> OwnNum;

    // Data: an Attachment.
    void SetItemData(const std::any& data, int index, int curIdx) override;

    void Deserialize(const engine::ComponentFields& fields) override;
};
