#pragma once
// The reward pop-up: a newly collected story (its album icon, name and
// rarity mark) or a newly unlocked blank or scent (its icon, name and the
// chapter it is new for). The close button hides the pop-up and then runs
// the record's callback; the game manager chains the next scent's pop-up on
// that hide.
//
// Template fields (references): "closeBtn", "storyRoot", "storyIcon",
// "level1", "level2", "level3", "itemRoot", "itemIcon", "name", "desc".
#include <memory>
#include <string_view>

#include "core/game/NewRewardPanelData.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"

class NewRewardPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "NewRewardPanel";
    static constexpr const char* kShowSound = "Alt_06";
    // What a scent or blank is new for: chapter one, or any other.
    static constexpr int kSeasonOneItemDoc = 404;
    static constexpr int kOtherSeasonItemDoc = 412;

    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::GameObject> storyRoot;
    engine::Ref<engine::Image> storyIcon;
    // Rarity marks: rare 1, rare 2 (special) and rare 0 (ordinary).
    engine::Ref<engine::GameObject> level1;
    engine::Ref<engine::GameObject> level2;
    engine::Ref<engine::GameObject> level3;
    engine::Ref<engine::GameObject> itemRoot;
    engine::Ref<engine::Image> itemIcon;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> desc;

    // The record shown last (an empty one when the opener gave none).
    std::shared_ptr<NewRewardPanelData> _Data;

    void OnCloseBtnClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    void ShowStory(const Story& story);
    void ShowItem(const WoodCarving& item);
};
