#pragma once
// The story player. It walks a story's dialogue graph from node 0: each line
// is typed out in the creature's, the visitor's or the narrator's box and
// waits for a tap (or Space / Return); a line may start or stop the story's
// music or shake its box; the choice node offers two answers (buttons, or
// the keys 1 and 2); at the end a live play reports the story completed
// (CompleteTheDialogue) and rolls whether the visitor's letter will come.
// The chat log lists the lines shown so far; the walk waits while it is open.
//
// Three kinds of play, all opened through OpenStory: a live play of the
// visitor who came (house screen), a replay from the album, which stops at
// the choice and can be left at any time, and a developer's play of any
// story. Only a live play confirms or completes anything in the game state.
//
// A dialogue that cannot be played (no file, a link to no node, a node
// without links, a cycle of nodes that show nothing) ends the play with an
// error line; a live play still completes the visit, so the player is never
// stuck with a visitor whose story cannot be heard.
//
// Template fields (references): "bg", "chatLog", "TarrowDialog",
// "VisitorDialog", "PBDialog", "OptionDialog", "PlayerSelection" (two
// buttons), "TarrowDlgText", "VisitorDlgText", "PBDlgText", "TarrowName",
// "VisitorName", "TarrowImage", "VisitorImage", "EmptyButton", "endTalkBtn",
// "continueBtn".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tables/rows/Story.h"
#include "engine/core/object/Ref.h"
#include "engine/core/util/Delegate.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"
#include "screens/story/ChatLogPanel.h"
#include "screens/story/SPDialog.h"

enum class StoryPlayMode {
    Live,       // the visitor the creature brought
    Replay,     // a collected story from the album
    Developer,  // any story, from the developer panel
};

class StoryPanelData : public UIPanelData {};

class StoryPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "StoryPanel";
    static constexpr int kCreatureNameDoc = 351;
    static constexpr const char* kDefaultHeadImg = "50014";
    static constexpr const char* kStopMusic = "0";
    static constexpr int kRevealStep = 2;
    static constexpr double kEnglishStepSeconds = 0.005;
    static constexpr double kStepSeconds = 0.045;
    static constexpr double kFirstHearingPause = 0.5;
    static constexpr float kShakeSeconds = 0.3f;

    using DialogGoOnCondition = engine::Delegate<bool()>;
    // Several conditions that hold together; an empty one always holds.
    struct CombinedCondition {
        std::vector<DialogGoOnCondition> list;
        // An equal condition is not added twice.
        void Add(const DialogGoOnCondition& condition);
        void Remove(const DialogGoOnCondition& condition);
        bool Contains(const DialogGoOnCondition& condition) const;
    };

    // Opens the story panel on Level2 and plays the story of that id from the
    // dialogue file of the current language. Returns the panel, or null when
    // there is none to show. A story that cannot be played ends at once (see
    // above); dlgOver runs after the panel closed, however the play ended.
    static StoryPanel* OpenStory(int storyId, StoryPlayMode mode, std::function<void()> dlgOver = nullptr);

    // Starts a play on the open panel; a play already running is dropped.
    void InitData(const SPDialog& dialog, const Story& story, bool isMemory, std::function<void()> dlgOver);
    void InitData(const SPDialog& dialog, const Story& story, StoryPlayMode mode, std::function<void()> dlgOver);
    // Ends a play that has nothing to walk: the error line, the completion of
    // a live visit, the close and dlgOver.
    void EndUnplayable(const Story& story, StoryPlayMode mode, std::function<void()> dlgOver,
                       const std::string& reason);

    // 0 the creature's box, 1 the visitor's, 2 the narrator's, 3 the choice; others none.
    void SwitchMode(int mode);
    static bool CalcCondition(const CombinedCondition& combined);
    // Takes the tap waiting on EmptyButton, if there is one.
    bool CheckContinue();
    bool WaitSelect() const { return selection != -1; }

    // Button handlers.
    void OnChatLogClick();
    void OnEndTalkClick();
    void OnEmptyButtonClick() { IsClickEmpty = true; }
    void OnFirstAnswerClick();
    void OnSecondAnswerClick();

    StoryPlayMode PlayMode() const { return mPlayMode; }
    bool IsWalking() const;

    // Template references.
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Button> chatLog;
    engine::Ref<engine::GameObject> TarrowDialog;
    engine::Ref<engine::GameObject> VisitorDialog;
    engine::Ref<engine::GameObject> PBDialog;
    engine::Ref<engine::GameObject> OptionDialog;
    std::vector<engine::Ref<engine::Button>> PlayerSelection;
    engine::Ref<engine::Text> TarrowDlgText;
    engine::Ref<engine::Text> VisitorDlgText;
    engine::Ref<engine::Text> PBDlgText;
    engine::Ref<engine::Text> TarrowName;
    engine::Ref<engine::Text> VisitorName;
    engine::Ref<engine::RawImage> TarrowImage;
    engine::Ref<engine::RawImage> VisitorImage;
    engine::Ref<engine::Button> EmptyButton;
    engine::Ref<engine::Button> endTalkBtn;
    engine::Ref<engine::GameObject> continueBtn;

    // The play.
    SPDialog dialogData;
    Story _Story;
    bool _IsMemory = false;
    std::function<void()> _DlgOver;
    int CurIdx = 0;
    BlockNode CurNode;
    int selection = -1;
    int Ending = -1;
    bool IsOver = false;
    bool IsJump = false;
    bool IsPause = false;
    bool IsClickEmpty = false;
    bool hasReaded = false;
    std::string lastMusic;
    std::vector<ChatLogPanel::ChatMsg> chatMsgList;
    CombinedCondition condition;
    CombinedCondition jumpCondition;

    void Deserialize(const engine::ComponentFields& fields) override;
    void VisitReferences(engine::ReferenceVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnClose() override;
    void OnDestroy() override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    DialogGoOnCondition ContinueCondition();
    DialogGoOnCondition SelectCondition();
    void WireButtons();
    void CloseChatLog();
    engine::Routine StartChat();
    engine::Routine NormalDialogue(engine::Ref<engine::Text> text, engine::Ref<engine::RawImage> portrait,
                                   BlockNode node, engine::Ref<engine::GameObject> box);
    engine::Routine OptionsDialogue();
    // The text is typed out; returns when it is whole.
    engine::Routine TypeOut(engine::Ref<engine::Text> text);
    void ShakeBox(engine::GameObject* box);
    void ApplySound(const std::string& sound);
    // The end of a play: the completion of a live play, the close, dlgOver.
    // A broken walk completes a live visit but rolls no letter.
    void CompleteTheDialogue(bool broken);
    // The error line of a dialogue that cannot be played on.
    static void LogBroken(const std::string& reason);

    StoryPlayMode mPlayMode = StoryPlayMode::Live;
    engine::RoutineHandle mWalk;
};
