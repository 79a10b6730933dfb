/*
 * Presents one reward record in one of two layouts that share the name text. OnShow keeps the
 * record in _Data and picks the layout; the close handler later reads the callback from that same
 * record, so _Data has to outlive the show. The click handler added in InitUI is taken off again
 * in ClearUIComponents.
 */
#include "screens/common/NewRewardPanel.h"

#include <functional>
#include <string>

#include "core/audio/AudioManager.h"
#include "core/tables/DocModel.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// Without an atlas manager the sprite is cleared rather than left showing the previous reward. The
// native size is taken from the sprite, so it is set last.
void SetIcon(const engine::Ref<engine::Image>& image, int iconId) {
    engine::Image* target = image.Get();
    if (!target) return;
    AtlasManager* atlases = AtlasManager::Instance();
    target->SetSprite(atlases ? atlases->GetIconById(iconId) : nullptr);
    target->SetNativeSize();
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* target = text.Get()) target->SetText(value);
}

}  // namespace

void NewRewardPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    UGUIHelper::AddOnClickEvent(closeBtn.Get(),
                                engine::Button::ClickListener::Bind(this, &NewRewardPanel::OnCloseBtnClick));
}

void NewRewardPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    _Data = DataAs<NewRewardPanelData>(data);
    // An empty record stands in for a missing one, so the checks below can dereference _Data
    // without testing it.
    if (!_Data) _Data = std::make_shared<NewRewardPanelData>();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayShot(kShowSound);
    // A story wins: if a record carries both a story and a new item, only the story is shown.
    if (_Data->story) {
        ShowStory(*_Data->story);
    } else if (_Data->newItem) {
        ShowItem(*_Data->newItem);
    }
}

void NewRewardPanel::ShowStory(const Story& story) {
    SetActive(storyRoot, true);
    SetActive(itemRoot, false);
    SetIcon(storyIcon, story.icon);
    SetText(name, DocModel::Instance().GetDocFastById(story.name));
    // At most one mark is on: rare 2 gives level1 off, level2 on, level3 off. A value outside 0 to
    // 2 turns them all off.
    SetActive(level1, story.rare == 1);
    SetActive(level2, story.rare == 2);
    SetActive(level3, story.rare == 0);
}

void NewRewardPanel::ShowItem(const WoodCarving& item) {
    SetActive(storyRoot, false);
    SetActive(itemRoot, true);
    SetIcon(itemIcon, item.icon);
    SetText(name, DocModel::Instance().GetDocFastById(item.name));
    SetText(desc, DocModel::Instance().GetDocFastById(item.season == 1 ? kSeasonOneItemDoc : kOtherSeasonItemDoc));
}

void NewRewardPanel::OnCloseBtnClick() {
    // Taken first: whoever hears the hide may open the pop-up again with another record.
    std::function<void()> callback = _Data ? _Data->callback : nullptr;
    // Hidden before the callback runs: if the callback opens this pop-up again, a later hide would
    // take the new one away.
    UIMgr::HidePanel<NewRewardPanel>();
    if (callback) callback();
}

void NewRewardPanel::ClearUIComponents() {
    // The listener has to go while closeBtn still resolves. Bind is given the same object and
    // method as in InitUI so that the removal finds the handler added there.
    if (engine::Button* button = closeBtn.Get()) {
        UGUIHelper::RemoveListener(button,
                                   engine::Button::ClickListener::Bind(this, &NewRewardPanel::OnCloseBtnClick));
    }
    closeBtn = nullptr;
    storyRoot = nullptr;
    storyIcon = nullptr;
    level1 = nullptr;
    level2 = nullptr;
    level3 = nullptr;
    itemRoot = nullptr;
    itemIcon = nullptr;
    name = nullptr;
    desc = nullptr;
}

void NewRewardPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("NewRewardPanel does not take messages: " + std::to_string(eventId));
}

void NewRewardPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("closeBtn", closeBtn);
    fields.ReadRef("storyRoot", storyRoot);
    fields.ReadRef("storyIcon", storyIcon);
    fields.ReadRef("level1", level1);
    fields.ReadRef("level2", level2);
    fields.ReadRef("level3", level3);
    fields.ReadRef("itemRoot", itemRoot);
    fields.ReadRef("itemIcon", itemIcon);
    fields.ReadRef("name", name);
    fields.ReadRef("desc", desc);
}
