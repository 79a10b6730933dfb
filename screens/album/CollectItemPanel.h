#pragma once
// A story's page in the album: its name, page picture and big picture, the
// replay button (one for a main story, one for a visitors' story), the two
// ending letters and, for a visitors' story, how often it was heard. A
// visitors' story replays once heard often enough or once every letter
// arrived. The close button hides the page.
//
// Template fields: "itemName", "itemDesc" (a raw image), "itemIcon" (a raw
// image), "memoryBtn", "memoryVisitorBtn", "ending1Btn", "ending2Btn",
// "visitorCollectTimes", "closeBtn".
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/records/VisitorMail.h"
#include "core/tables/rows/Story.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"

class CollectItemPanelData : public UIPanelData {
public:
    Story _Story;
};

class CollectItemPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "CollectItemPanel";
    // Times a visitors' story must have been heard to replay it while a letter is missing.
    static constexpr int kReplayTimesId = 1059;
    static constexpr int kTimesHeardDoc = 702;
    static constexpr int kReplayLockedDoc = 1207;
    // Shown when a story's row or dialogue cannot be found.
    static constexpr int kNoReplayDoc = 1208;

    std::vector<VisitorMailDetail> mails;
    std::shared_ptr<CollectItemPanelData> mData;

    engine::Ref<engine::Text> itemName;
    engine::Ref<engine::RawImage> itemDesc;
    engine::Ref<engine::RawImage> itemIcon;
    engine::Ref<engine::Button> memoryBtn;
    engine::Ref<engine::Button> memoryVisitorBtn;
    engine::Ref<engine::Button> ending1Btn;
    engine::Ref<engine::Button> ending2Btn;
    engine::Ref<engine::Text> visitorCollectTimes;
    engine::Ref<engine::Button> closeBtn;

    // Replay rule of a visitors' story: heard often enough, or no letter missing.
    bool CanReplay() const;
    // The collection's count for the story shown (0 without an entry).
    int TimesHeard() const;

    void OnMemoryBtnClick();
    void OnMemoryVisitorBtnClick();
    void OnEnding1BtnClick();
    void OnEnding2BtnClick();
    void OnCloseBtnClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void ProcessMsg(int eventId, const engine::Payload& param) override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void InitUI(const UIDataPtr& data) override;
    void RegisterUIEvent() override;

private:
    bool HasLetter(int endingId) const;
    void OpenLetter(int endingId);
    void CannotReplay(const std::string& why);
};
