/*
 * Sets up, steers and ends the playing of one story. OpenStory opens the panel, finds the story
 * row and its dialogue and hands them to InitData, which resets the state and starts the coroutine
 * held in mWalk; a story that cannot be played goes to EndUnplayable instead. The answer buttons
 * leave their choice in selection and Ending, and the latter decides the letter in
 * CompleteTheDialogue. Both ways of ending take the callback out of _DlgOver before closing the
 * panel, so it runs at most once.
 */
#include "screens/story/StoryPanel.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/audio/AudioManager.h"
#include "core/settings/GameInnerSetting.h"
#include "core/tables/RandomDraw.h"
#include "core/tables/models/StoryModel.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"
#include "engine/input/Input.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"
#include "screens/story/DialogueFile.h"
#include "screens/story/StoryHooks.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// ---- Conditions ----

void StoryPanel::CombinedCondition::Add(const DialogGoOnCondition& condition) {
    // Duplicates are refused, so the single erase in Remove takes a condition out completely.
    if (!Contains(condition)) list.push_back(condition);
}

void StoryPanel::CombinedCondition::Remove(const DialogGoOnCondition& condition) {
    const auto found = std::find(list.begin(), list.end(), condition);
    if (found != list.end()) list.erase(found);
}

bool StoryPanel::CombinedCondition::Contains(const DialogGoOnCondition& condition) const {
    return std::find(list.begin(), list.end(), condition) != list.end();
}

// True when every condition holds, and for an empty list. The first false ends the loop, so later
// conditions are not called; that matters because a condition can have side effects, as
// CheckContinue does.
bool StoryPanel::CalcCondition(const CombinedCondition& combined) {
    // A copy: a condition may change the list it stands in.
    const std::vector<DialogGoOnCondition> conditions = combined.list;
    for (const DialogGoOnCondition& each : conditions) {
        if (!each()) return false;
    }
    return true;
}

// Asking uses the click up: after one click the first call returns true and the next returns false
// until IsClickEmpty is set again.
bool StoryPanel::CheckContinue() {
    if (!IsClickEmpty) return false;
    IsClickEmpty = false;
    return true;
}

StoryPanel::DialogGoOnCondition StoryPanel::ContinueCondition() {
    return DialogGoOnCondition::Bind(this, &StoryPanel::CheckContinue);
}

StoryPanel::DialogGoOnCondition StoryPanel::SelectCondition() {
    return DialogGoOnCondition::Bind(this, &StoryPanel::WaitSelect);
}

// ---- Opening and set-up ----

StoryPanel* StoryPanel::OpenStory(int storyId, StoryPlayMode mode, std::function<void()> dlgOver) {
    // A panel is returned only when the story starts. On every failure dlgOver is still run, here
    // or through EndUnplayable, so a caller that gets null must not run it again.
    StoryPanel* panel = UIMgr::OpenPanel<StoryPanel>(UILevel::Level2, nullptr, {}, {}, true);
    if (!panel) {
        Log::E("No story panel to play story " + std::to_string(storyId));
        if (dlgOver) dlgOver();
        return nullptr;
    }
    const Story* row = StoryModel::Instance().GetStoryById(storyId);
    if (!row) {
        // With no row to copy, a default Story carries the id, so that the completion can still
        // name the story.
        Story unknown;
        unknown.id = storyId;
        panel->EndUnplayable(unknown, mode, std::move(dlgOver), "No story row " + std::to_string(storyId));
        return nullptr;
    }
    // Only negative ids mean no dialogue; 0 is looked up like any other.
    if (row->dialogueId < 0) {
        Log::E("读取故事错误~");
        panel->EndUnplayable(*row, mode, std::move(dlgOver),
                             "Story " + std::to_string(storyId) + " has no dialogue (" +
                                 std::to_string(row->dialogueId) + ")");
        return nullptr;
    }
    std::optional<SPDialog> dialog = DialogueFile::Load(row->dialogueId);
    if (!dialog) {
        panel->EndUnplayable(*row, mode, std::move(dlgOver),
                             "No dialogue file " +
                                 DialogueFile::PathFor(row->dialogueId, GameInnerSetting::Instance().Language()));
        return nullptr;
    }
    panel->InitData(*dialog, *row, mode, std::move(dlgOver));
    return panel;
}

// The flag can express just two modes: true is Replay, false is Live. Any other mode needs the
// overload below.
void StoryPanel::InitData(const SPDialog& dialog, const Story& story, bool isMemory, std::function<void()> dlgOver) {
    InitData(dialog, story, isMemory ? StoryPlayMode::Replay : StoryPlayMode::Live, std::move(dlgOver));
}

void StoryPanel::InitData(const SPDialog& dialog, const Story& story, StoryPlayMode mode,
                          std::function<void()> dlgOver) {
    // A play already running on this panel gives way to the new one.
    StopCoroutine(mWalk);
    mWalk = {};
    CloseChatLog();
    // The music has to stop before lastMusic is cleared further down, as the name is needed to
    // stop it.
    if (!lastMusic.empty()) {
        if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM(lastMusic);
    }

    dialogData = dialog;
    _Story = story;
    mPlayMode = mode;
    _IsMemory = mode == StoryPlayMode::Replay;
    _DlgOver = std::move(dlgOver);
    CurIdx = 0;
    CurNode = {};
    IsOver = false;
    // -1 stands for no answer yet; the buttons set 0 or 1.
    selection = -1;
    Ending = -1;
    IsJump = false;
    IsPause = false;
    IsClickEmpty = false;
    lastMusic.clear();
    chatMsgList.clear();
    condition = {};
    jumpCondition = {};

    // Only the visitor's own story counts in advance; a replay or a developer's
    // play would otherwise mark whatever visitor is waiting.
    if (mode == StoryPlayMode::Live) StoryHooks::ConfirmInAdvance();

    // The button leaves the story without completing it, so it is shown for replays only.
    if (engine::Button* button = endTalkBtn.Get()) button->gameObject()->SetActive(_IsMemory);
    hasReaded = StoryHooks::HasCollected(_Story.id);
    // A replay gets a fully black backdrop; otherwise 0.7 lets what lies behind show through.
    if (engine::Image* backdrop = bg.Get()) backdrop->SetColor(engine::Color::Black().WithAlpha(_IsMemory ? 1.0f : 0.7f));
    WireButtons();
    // -1 matches no box, so all four start hidden.
    SwitchMode(-1);
    SetActive(continueBtn, false);
    // Both lists hold the same click check, and whichever is evaluated first uses the click up.
    jumpCondition.Add(ContinueCondition());
    condition.Add(ContinueCondition());
    // Started last, so the walk finds all the state above already reset.
    mWalk = StartCoroutine(StartChat());
}

// Ends a story that never started along the same path as a played one. The fields set here are
// those CompleteTheDialogue reads; being broken, a Live story still sends its completion event but
// draws no letter, so Ending needs no reset.
void StoryPanel::EndUnplayable(const Story& story, StoryPlayMode mode, std::function<void()> dlgOver,
                               const std::string& reason) {
    StopCoroutine(mWalk);
    mWalk = {};
    _Story = story;
    mPlayMode = mode;
    _IsMemory = mode == StoryPlayMode::Replay;
    _DlgOver = std::move(dlgOver);
    IsOver = true;
    LogBroken(reason);
    CompleteTheDialogue(true);
}

void StoryPanel::WireButtons() {
    using Listener = engine::Button::ClickListener;
    UGUIHelper::AddOnClickEvent(chatLog.Get(), Listener::Bind(this, &StoryPanel::OnChatLogClick));
    UGUIHelper::AddOnClickEvent(endTalkBtn.Get(), Listener::Bind(this, &StoryPanel::OnEndTalkClick));
    UGUIHelper::AddOnClickEvent(EmptyButton.Get(), Listener::Bind(this, &StoryPanel::OnEmptyButtonClick));
    // The template may list fewer than two answers; missing ones are left unwired.
    if (!PlayerSelection.empty()) {
        UGUIHelper::AddOnClickEvent(PlayerSelection[0].Get(), Listener::Bind(this, &StoryPanel::OnFirstAnswerClick));
    }
    if (PlayerSelection.size() > 1) {
        UGUIHelper::AddOnClickEvent(PlayerSelection[1].Get(), Listener::Bind(this, &StoryPanel::OnSecondAnswerClick));
    }
}

bool StoryPanel::IsWalking() const { return mWalk.IsRunning(); }

void StoryPanel::LogBroken(const std::string& reason) { Log::E(reason + "; the story ends here"); }

// ---- Boxes ----

void StoryPanel::SwitchMode(int mode) {
    SetActive(TarrowDialog, mode == 0);
    SetActive(VisitorDialog, mode == 1);
    SetActive(PBDialog, mode == 2);
    SetActive(OptionDialog, mode == 3);
    engine::GameObject* marker = continueBtn.Get();
    // The boxes share one marker, which moves into the box being shown. Modes without a text box
    // of their own, -1 and 3, put it in TarrowDialog.
    engine::GameObject* box = mode == 1 ? VisitorDialog.Get() : mode == 2 ? PBDialog.Get() : TarrowDialog.Get();
    if (marker && box && marker->transform()->parent() != box->transform()) {
        marker->transform()->SetParent(box->transform(), false);
    }
}

// ---- The end ----

void StoryPanel::CompleteTheDialogue(bool broken) {
    // What the rest of the method needs is copied first, so neither a listener of the event nor
    // the closing of the panel can change it.
    const Story story = _Story;
    const int ending = Ending;
    const StoryPlayMode mode = mPlayMode;
    std::function<void()> dlgOver = std::move(_DlgOver);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly.
    _DlgOver = nullptr;
    if (mode == StoryPlayMode::Live) {
        // Asked before the event goes out, so that the answer is not affected by what the
        // listeners do with it.
        const bool collectedBefore = StoryHooks::HasCollected(story.id);
        KEventSystem::SendEvent(GameSystemEvents::CompleteTheDialogue, engine::Payload{story, collectedBefore});
        // A story that could not be heard to its end sends no letter.
        if (!broken) {
            // The draw is weighed against thresholds on a scale of 1000: with prob1 at 250, draws
            // 0 to 249 send the letter and higher ones send none. A threshold of 0 never sends.
            const int draw = RandomDraw::Range(0, 1000);
            // Only the first answer gives 0. The second answer's 1, and the -1 of a play without
            // an answer, both go to prob2 and ending2. A failed draw for ending 0 does not try the
            // other letter.
            if (ending == 0) {
                if (draw < story.prob1) StoryHooks::SaveStoryEnding(story.ending1);
            } else if (draw < story.prob2) {
                StoryHooks::SaveStoryEnding(story.ending2);
            }
        }
    }
    // The panel closes before the callback runs, so the callback can open another story without
    // this closing hitting it.
    UIMgr::ClosePanel<StoryPanel>();
    if (dlgOver) dlgOver();
}

// Leaves early: no completion event and no letter, just the closing and the callback.
void StoryPanel::OnEndTalkClick() {
    std::function<void()> dlgOver = std::move(_DlgOver);
    _DlgOver = nullptr;
    UIMgr::ClosePanel<StoryPanel>();
    if (dlgOver) dlgOver();
}

// ---- Buttons and keys ----

void StoryPanel::OnFirstAnswerClick() {
    Log::I("给访客热茶");
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayShot("Alt_01");
    // Ending is kept for the letter draw at the completion, where 0 selects prob1 and ending1.
    Ending = 0;
    selection = 0;
}

void StoryPanel::OnSecondAnswerClick() {
    Log::I("什么都不做");
    // Any value but 0 would select prob2 and ending2 at the completion.
    Ending = 1;
    selection = 1;
}

void StoryPanel::OnChatLogClick() {
    auto data = std::make_shared<ChatLogPanelData>();
    // The log gets a copy of the lines so far; lines added to chatMsgList later do not reach it.
    data->msgList = chatMsgList;
    ChatLogPanel* log = UIMgr::OpenPanel<ChatLogPanel>(UILevel::Level3, data, {}, {}, true);
    // The pause is set only once a log is open, since without one nothing would hide and lift it
    // again.
    if (!log) return;
    // The log may outlive this panel, hence the Ref and the check in the callback.
    log->OnPanelHide([self = engine::Ref<StoryPanel>(this)] {
        if (StoryPanel* panel = self.Get()) panel->IsPause = false;
    });
    IsPause = true;
}

void StoryPanel::CloseChatLog() {
    if (UIMgr::GetPanel<ChatLogPanel>()) UIMgr::ClosePanel<ChatLogPanel>();
    // Lifted here directly, so that it does not depend on the log's hide callback.
    IsPause = false;
}

void StoryPanel::Update() {
    // While the log is open, the keys must not drive the story behind it.
    if (IsPause) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Space) || engine::Input::GetKeyDown(engine::KeyCode::Return)) {
        // The keys press the button itself, so they take the same path as a click.
        if (engine::Button* button = EmptyButton.Get()) button->Press();
    }
    // The number keys count only while the choice is visible; otherwise a stray 1 or 2 would set
    // Ending early.
    const bool choosing = OptionDialog && OptionDialog->activeInHierarchy();
    for (std::size_t i = 0; i < PlayerSelection.size() && i < 2; ++i) {
        const engine::KeyCode key = i == 0 ? engine::KeyCode::Alpha1 : engine::KeyCode::Alpha2;
        if (!choosing || !engine::Input::GetKeyDown(key)) continue;
        if (engine::Button* answer = PlayerSelection[i].Get()) answer->Press();
    }
}

// ---- Life cycle ----

void StoryPanel::OnEnable() {
    UIPanel::OnEnable();
    engine::Tweens::SetDefaultIgnoreTimeScale(false);
    // Paired with OnDisable: the tips are hidden while this panel is enabled and come back however
    // it gets disabled.
    StoryHooks::ShowSceneTips(false);
}

void StoryPanel::OnDisable() {
    engine::Tweens::SetDefaultIgnoreTimeScale(false);
    StoryHooks::ShowSceneTips(true);
    UIPanel::OnDisable();
}

void StoryPanel::OnClose() {
    UIPanel::OnClose();
    // The walk ends with the panel, not at the end of the frame.
    StopCoroutine(mWalk);
    mWalk = {};
    CloseChatLog();
}

void StoryPanel::OnDestroy() {
    // Covers a panel destroyed without having been closed.
    StopCoroutine(mWalk);
    UIPanel::OnDestroy();
}

void StoryPanel::ClearUIComponents() {
    // The listener must come off before endTalkBtn is cleared, because the reference is the way to
    // the button.
    if (engine::Button* button = endTalkBtn.Get()) {
        UGUIHelper::RemoveListener(button, engine::Button::ClickListener::Bind(this, &StoryPanel::OnEndTalkClick));
    }
    endTalkBtn = nullptr;
    continueBtn = nullptr;
}

void StoryPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("StoryPanel does not take messages: " + std::to_string(eventId));
}

void StoryPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("bg", bg);
    fields.ReadRef("chatLog", chatLog);
    fields.ReadRef("TarrowDialog", TarrowDialog);
    fields.ReadRef("VisitorDialog", VisitorDialog);
    fields.ReadRef("PBDialog", PBDialog);
    fields.ReadRef("OptionDialog", OptionDialog);
    // The order in the template matters: the first entry is answer 0 with key 1, the second is
    // answer 1 with key 2.
    fields.ReadRefList("PlayerSelection", PlayerSelection);
    fields.ReadRef("TarrowDlgText", TarrowDlgText);
    fields.ReadRef("VisitorDlgText", VisitorDlgText);
    fields.ReadRef("PBDlgText", PBDlgText);
    fields.ReadRef("TarrowName", TarrowName);
    fields.ReadRef("VisitorName", VisitorName);
    fields.ReadRef("TarrowImage", TarrowImage);
    fields.ReadRef("VisitorImage", VisitorImage);
    fields.ReadRef("EmptyButton", EmptyButton);
    fields.ReadRef("endTalkBtn", endTalkBtn);
    fields.ReadRef("continueBtn", continueBtn);
}

void StoryPanel::VisitReferences(engine::ReferenceVisitor& visitor) {
    UIPanel::VisitReferences(visitor);
    visitor(PlayerSelection);
}
