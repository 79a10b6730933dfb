/*
 * Shows one story's page and starts its replay or opens its ending letters. OnShow takes the story
 * record, copies the current letters into mails and sets up the buttons from both; the click
 * handlers later read the same mData and mails. A visitors' story passes through CanReplay before
 * it reaches the replay code that main stories enter directly. Replay loads the dialogue, opens
 * the story panel, hides this page and leaves a callback that opens it again.
 */
#include "screens/album/CollectItemPanel.h"

#include <string>

#include "core/game/GameManager.h"
#include "core/settings/GameInnerSetting.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/DocModel.h"
#include "core/tables/models/StoryModel.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageTips.h"
#include "framework/util/UGUIHelper.h"
#include "screens/common/TipsPanel.h"
#include "screens/mail/MailDetailPanel.h"
#include "screens/story/DialogueFile.h"
#include "screens/story/StoryPanel.h"

namespace {

constexpr std::string_view kLog = "[ CollectItemPanel:]";

template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
    if (T* target = part.Get()) target->gameObject()->SetActive(shown);
}

// Without an atlas manager the texture is set to null, so a picture from an earlier story does not
// stay on the page.
void SetTexture(const engine::Ref<engine::RawImage>& image, int textureId) {
    engine::RawImage* target = image.Get();
    if (!target) return;
    AtlasManager* atlases = AtlasManager::Instance();
    target->SetTexture(atlases ? atlases->GetTexById(textureId) : nullptr);
}

}  // namespace

void CollectItemPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("itemName", itemName);
    fields.ReadRef("itemDesc", itemDesc);
    fields.ReadRef("itemIcon", itemIcon);
    fields.ReadRef("memoryBtn", memoryBtn);
    fields.ReadRef("memoryVisitorBtn", memoryVisitorBtn);
    fields.ReadRef("ending1Btn", ending1Btn);
    fields.ReadRef("ending2Btn", ending2Btn);
    fields.ReadRef("visitorCollectTimes", visitorCollectTimes);
    fields.ReadRef("closeBtn", closeBtn);
}

// Messages are not expected here, so one that arrives is logged as an error and dropped.
void CollectItemPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E(std::string(kLog) + "does not take messages: " + std::to_string(eventId));
}

void CollectItemPanel::InitUI(const UIDataPtr& data) { (void)data; }

void CollectItemPanel::RegisterUIEvent() {
    using Listener = engine::Button::ClickListener;
    UGUIHelper::AddOnClickEvent(memoryBtn.Get(), Listener::Bind(this, &CollectItemPanel::OnMemoryBtnClick));
    UGUIHelper::AddOnClickEvent(memoryVisitorBtn.Get(), Listener::Bind(this, &CollectItemPanel::OnMemoryVisitorBtnClick));
    UGUIHelper::AddOnClickEvent(ending1Btn.Get(), Listener::Bind(this, &CollectItemPanel::OnEnding1BtnClick));
    UGUIHelper::AddOnClickEvent(ending2Btn.Get(), Listener::Bind(this, &CollectItemPanel::OnEnding2BtnClick));
    UGUIHelper::AddOnClickEvent(closeBtn.Get(), Listener::Bind(this, &CollectItemPanel::OnCloseBtnClick));
}

// Each removal names the same object and method as its partner in RegisterUIEvent, so the two
// lists have to change together. The listeners go first, because the references that lead to the
// buttons are cleared right after.
void CollectItemPanel::ClearUIComponents() {
    using Listener = engine::Button::ClickListener;
    UGUIHelper::RemoveListener(memoryBtn.Get(), Listener::Bind(this, &CollectItemPanel::OnMemoryBtnClick));
    UGUIHelper::RemoveListener(memoryVisitorBtn.Get(), Listener::Bind(this, &CollectItemPanel::OnMemoryVisitorBtnClick));
    UGUIHelper::RemoveListener(ending1Btn.Get(), Listener::Bind(this, &CollectItemPanel::OnEnding1BtnClick));
    UGUIHelper::RemoveListener(ending2Btn.Get(), Listener::Bind(this, &CollectItemPanel::OnEnding2BtnClick));
    UGUIHelper::RemoveListener(closeBtn.Get(), Listener::Bind(this, &CollectItemPanel::OnCloseBtnClick));
    itemName = nullptr;
    itemDesc = nullptr;
    itemIcon = nullptr;
    memoryBtn = nullptr;
    memoryVisitorBtn = nullptr;
    ending1Btn = nullptr;
    ending2Btn = nullptr;
    visitorCollectTimes = nullptr;
    closeBtn = nullptr;
}

void CollectItemPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    // A showing without a record keeps the previous mData. The callback after a replay relies on
    // this to bring back the same story.
    if (auto record = DataAs<CollectItemPanelData>(data)) mData = std::move(record);
    // Reached when the first showing has no record; a default Story lets the rest of the method
    // run without null checks.
    if (!mData) {
        Log::W(std::string(kLog) + "shown without a story");
        mData = std::make_shared<CollectItemPanelData>();
    }
    // The letters as they are now: one may have arrived or been opened since the last showing.
    if (const GameManager* game = GameManager::Instance()) mails = game->GetVisitorMail();
    const Story& story = mData->_Story;

    if (engine::Text* name = itemName.Get()) name->SetText(DocModel::Instance().GetDocFastById(story.name));
    SetTexture(itemDesc, story.desc);
    SetTexture(itemIcon, story.iconBig);
    SetShown(memoryBtn, story.isMain);
    SetShown(memoryVisitorBtn, !story.isMain);

    // HasLetter answers true for an ending of -1, so a story with a single ending needs just that
    // one letter, and one with no endings counts as complete.
    const bool letter1 = HasLetter(story.ending1);
    const bool letter2 = HasLetter(story.ending2);
    if (engine::Text* times = visitorCollectTimes.Get()) {
        times->gameObject()->SetActive(!story.isMain);
        const std::string label = DocModel::Instance().GetDocFastById(kTimesHeardDoc);
        const int heard = TimesHeard();
        // The id names an entry in the constants table; the number of times needed is the value
        // stored there.
        const int needed = ConstDataModel::Instance().GetInt(kReplayTimesId);
        // The same rule as CanReplay, written out to choose the text; change both together. If 3
        // were needed, 1 hearing and a missing letter would give the label with "1/3" at half
        // alpha, while 3 hearings or a full set of letters give the bare label at full alpha.
        if (heard >= needed || (letter1 && letter2)) {
            times->SetText(label);
            times->SetAlpha(1.0f);
        } else {
            times->SetText(label + " " + std::to_string(heard) + "/" + std::to_string(needed));
            times->SetAlpha(0.5f);
        }
    }
    const struct {
        const engine::Ref<engine::Button>& button;
        int ending;
        bool arrived;
    } endings[] = {{ending1Btn, story.ending1, letter1}, {ending2Btn, story.ending2, letter2}};
    for (const auto& ending : endings) {
        if (engine::Button* button = ending.button.Get()) {
            // Visibility follows the ending id and not arrived, which is also true for -1; using
            // arrived here would show a button for an ending that does not exist.
            button->gameObject()->SetActive(ending.ending != -1);
            button->SetInteractable(ending.arrived);
            // A letter that has not arrived looks faded as well as refusing taps.
            if (auto* look = button->GetComponent<engine::CanvasGroup>()) look->SetAlpha(ending.arrived ? 1.0f : 0.45f);
        }
    }
}

// Searches the copy taken in OnShow, so a letter that arrives while the page is open counts from
// the next showing.
bool CollectItemPanel::HasLetter(int endingId) const {
    if (endingId == -1) return true;
    for (const VisitorMailDetail& letter : mails) {
        if (letter.id == endingId) return true;
    }
    return false;
}

// Reads the collection afresh on each call. No game manager, no record and no entry for the story
// all give 0.
int CollectItemPanel::TimesHeard() const {
    GameManager* game = GameManager::Instance();
    if (!game || !mData) return 0;
    for (const Collect& entry : game->GetCollect()) {
        if (entry.storyId == mData->_Story.id) return entry.count;
    }
    return 0;
}

// Either condition is enough: the count reaches the table's value, or neither ending lacks its
// letter. Without a record the answer is no.
bool CollectItemPanel::CanReplay() const {
    if (!mData) return false;
    const Story& story = mData->_Story;
    return TimesHeard() >= ConstDataModel::Instance().GetInt(kReplayTimesId) ||
           (HasLetter(story.ending1) && HasLetter(story.ending2));
}

// The replay rule is checked here and not in OnMemoryBtnClick, so a new way to replay a visitors'
// story should come through this method. A refusal opens the tip and leaves the page as it is.
void CollectItemPanel::OnMemoryVisitorBtnClick() {
    if (!CanReplay()) {
        auto tips = std::make_shared<TipsPanelData>();
        tips->tips = DocModel::Instance().GetDocFastById(kReplayLockedDoc);
        UIMgr::OpenPanel<TipsPanel>(UILevel::Level3, tips);
        return;
    }
    OnMemoryBtnClick();
}

// The detailed reason goes to the log, while the player sees one general message.
void CollectItemPanel::CannotReplay(const std::string& why) {
    Log::E(std::string(kLog) + why);
    MessageTips::Show(kNoReplayDoc);
}

// The row, the dialogue and the story panel are each checked before the page is hidden, so a
// failure at any of these steps leaves the player on the page with a message.
void CollectItemPanel::OnMemoryBtnClick() {
    if (!mData) return;
    const int storyId = mData->_Story.id;
    // The row is looked up again by id, and playback uses this table row instead of the copy in
    // mData, which may be a default Story with no row behind it.
    const Story* row = StoryModel::Instance().GetStoryById(storyId);
    if (!row) {
        CannotReplay("no story row " + std::to_string(storyId));
        return;
    }
    // A negative id stands for no dialogue, so the file is not looked for.
    if (row->dialogueId < 0) {
        Log::E("读取故事错误~");
        MessageTips::Show(kNoReplayDoc);
        return;
    }
    const std::optional<SPDialog> dialog = DialogueFile::Load(row->dialogueId);
    if (!dialog) {
        CannotReplay("no dialogue file " +
                     DialogueFile::PathFor(row->dialogueId, GameInnerSetting::Instance().Language()));
        return;
    }
    StoryPanel* story = UIMgr::OpenPanel<StoryPanel>(UILevel::Level2);
    if (!story) {
        CannotReplay("no story panel");
        return;
    }
    // Hidden once the story panel is known to exist. The callback passed below captures nothing,
    // so it does not depend on this page object still being alive when the story ends.
    UIMgr::HidePanel(this);
    // Opened again without a record, the page shows the same story.
    story->InitData(*dialog, *row, true, [] { UIMgr::OpenPanel<CollectItemPanel>(UILevel::Level3); });
}

// Passes the ending id on as the letter's id, the same match HasLetter makes. OnShow keeps the
// button from taking taps until that letter is in mails.
void CollectItemPanel::OpenLetter(int endingId) {
    auto data = std::make_shared<MailDetailPanelData>();
    data->visitorMailId = endingId;
    UIMgr::OpenPanel<MailDetailPanel>(UILevel::Level3, data);
}

void CollectItemPanel::OnEnding1BtnClick() {
    if (mData) OpenLetter(mData->_Story.ending1);
}

void CollectItemPanel::OnEnding2BtnClick() {
    if (mData) OpenLetter(mData->_Story.ending2);
}

void CollectItemPanel::OnCloseBtnClick() { UIMgr::HidePanel(this); }
