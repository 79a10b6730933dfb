#include "screens/story/StoryPanel.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>

#include "core/audio/AudioManager.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/LanguageType.h"
#include "core/tables/DocModel.h"
#include "core/tables/RandomDraw.h"
#include "core/tables/models/StoryModel.h"
#include "engine/core/app/Time.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"
#include "engine/input/Input.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"
#include "screens/story/DialogueFile.h"
#include "screens/story/StoryHooks.h"

namespace {

void Broken(const std::string& reason) { Log::E(reason + "; the story ends here"); }

std::optional<int> ParseDecimal(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

engine::TexturePtr TextureOfIcon(int iconId) {
    AtlasManager* atlases = AtlasManager::Instance();
    return atlases ? atlases->GetTexById(iconId) : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// ---- Conditions ----

void StoryPanel::CombinedCondition::Add(const DialogGoOnCondition& condition) {
    if (!Contains(condition)) list.push_back(condition);
}

void StoryPanel::CombinedCondition::Remove(const DialogGoOnCondition& condition) {
    const auto found = std::find(list.begin(), list.end(), condition);
    if (found != list.end()) list.erase(found);
}

bool StoryPanel::CombinedCondition::Contains(const DialogGoOnCondition& condition) const {
    return std::find(list.begin(), list.end(), condition) != list.end();
}

bool StoryPanel::CalcCondition(const CombinedCondition& combined) {
    // A copy: a condition may change the list it stands in.
    const std::vector<DialogGoOnCondition> conditions = combined.list;
    for (const DialogGoOnCondition& each : conditions) {
        if (!each()) return false;
    }
    return true;
}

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
    StoryPanel* panel = UIMgr::OpenPanel<StoryPanel>(UILevel::Level2, nullptr, {}, {}, true);
    if (!panel) {
        Log::E("No story panel to play story " + std::to_string(storyId));
        if (dlgOver) dlgOver();
        return nullptr;
    }
    const Story* row = StoryModel::Instance().GetStoryById(storyId);
    if (!row) {
        Story unknown;
        unknown.id = storyId;
        panel->EndUnplayable(unknown, mode, std::move(dlgOver), "No story row " + std::to_string(storyId));
        return nullptr;
    }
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

void StoryPanel::InitData(const SPDialog& dialog, const Story& story, bool isMemory, std::function<void()> dlgOver) {
    InitData(dialog, story, isMemory ? StoryPlayMode::Replay : StoryPlayMode::Live, std::move(dlgOver));
}

void StoryPanel::InitData(const SPDialog& dialog, const Story& story, StoryPlayMode mode,
                          std::function<void()> dlgOver) {
    // A play already running on this panel gives way to the new one.
    StopCoroutine(mWalk);
    mWalk = {};
    CloseChatLog();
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

    if (engine::Button* button = endTalkBtn.Get()) button->gameObject()->SetActive(_IsMemory);
    hasReaded = StoryHooks::HasCollected(_Story.id);
    if (engine::Image* backdrop = bg.Get()) backdrop->SetColor(engine::Color::Black().WithAlpha(_IsMemory ? 1.0f : 0.7f));
    WireButtons();
    SwitchMode(-1);
    SetActive(continueBtn, false);
    jumpCondition.Add(ContinueCondition());
    condition.Add(ContinueCondition());
    mWalk = StartCoroutine(StartChat());
}

void StoryPanel::EndUnplayable(const Story& story, StoryPlayMode mode, std::function<void()> dlgOver,
                               const std::string& reason) {
    StopCoroutine(mWalk);
    mWalk = {};
    _Story = story;
    mPlayMode = mode;
    _IsMemory = mode == StoryPlayMode::Replay;
    _DlgOver = std::move(dlgOver);
    IsOver = true;
    Broken(reason);
    CompleteTheDialogue(true);
}

void StoryPanel::WireButtons() {
    using Listener = engine::Button::ClickListener;
    UGUIHelper::AddOnClickEvent(chatLog.Get(), Listener::Bind(this, &StoryPanel::OnChatLogClick));
    UGUIHelper::AddOnClickEvent(endTalkBtn.Get(), Listener::Bind(this, &StoryPanel::OnEndTalkClick));
    UGUIHelper::AddOnClickEvent(EmptyButton.Get(), Listener::Bind(this, &StoryPanel::OnEmptyButtonClick));
    if (!PlayerSelection.empty()) {
        UGUIHelper::AddOnClickEvent(PlayerSelection[0].Get(), Listener::Bind(this, &StoryPanel::OnFirstAnswerClick));
    }
    if (PlayerSelection.size() > 1) {
        UGUIHelper::AddOnClickEvent(PlayerSelection[1].Get(), Listener::Bind(this, &StoryPanel::OnSecondAnswerClick));
    }
}

bool StoryPanel::IsWalking() const { return mWalk.IsRunning(); }

// ---- Boxes ----

void StoryPanel::SwitchMode(int mode) {
    SetActive(TarrowDialog, mode == 0);
    SetActive(VisitorDialog, mode == 1);
    SetActive(PBDialog, mode == 2);
    SetActive(OptionDialog, mode == 3);
    engine::GameObject* marker = continueBtn.Get();
    engine::GameObject* box = mode == 1 ? VisitorDialog.Get() : mode == 2 ? PBDialog.Get() : TarrowDialog.Get();
    if (marker && box && marker->transform()->parent() != box->transform()) {
        marker->transform()->SetParent(box->transform(), false);
    }
}

// ---- The walk ----

engine::Routine StoryPanel::StartChat() {
    const DocModel& docs = DocModel::Instance();
    if (engine::Text* name = TarrowName.Get()) name->SetText(docs.GetDocFastById(kCreatureNameDoc));
    if (engine::Text* name = VisitorName.Get()) name->SetText(docs.GetDocFastById(_Story.guestName));
    if (engine::RawImage* portrait = VisitorImage.Get()) portrait->SetTexture(TextureOfIcon(_Story.headIcon));
    bool choiceMade = false;
    bool broken = false;
    // Nodes passed over without being shown since the last line: meeting one
    // again would go round for ever within one frame.
    std::vector<int> passedOver;

    while (!IsOver) {
        while (IsPause) co_await engine::NextFrame{};
        const BlockNode* found = dialogData.GetBlockNode(CurIdx);
        if (!found) {
            Broken("Dialogue " + std::to_string(_Story.dialogueId) + " has no node " + std::to_string(CurIdx));
            broken = true;
            break;
        }
        CurNode = *found;
        if (CurNode.linkPort.empty()) {
            Broken("Dialogue " + std::to_string(_Story.dialogueId) + ": node " + std::to_string(CurNode.ID) +
                   " leads nowhere");
            broken = true;
            break;
        }
        if (CurNode.linkPort.size() < 2 || choiceMade) {
            engine::Ref<engine::Text> text;
            engine::Ref<engine::RawImage> portrait;
            engine::Ref<engine::GameObject> box;
            switch (CurNode.CharacterType) {
                case BlockNode::kCreature:
                    text = TarrowDlgText;
                    portrait = TarrowImage;
                    box = TarrowDialog;
                    break;
                case BlockNode::kVisitor:
                    text = VisitorDlgText;
                    box = VisitorDialog;
                    break;
                case BlockNode::kNarrator:
                    text = PBDlgText;
                    box = PBDialog;
                    break;
                default: break;
            }
            if (text) {
                passedOver.clear();
                co_await NormalDialogue(text, portrait, CurNode, box);
            } else {
                if (std::find(passedOver.begin(), passedOver.end(), CurNode.ID) != passedOver.end()) {
                    Broken("Dialogue " + std::to_string(_Story.dialogueId) + " goes round hidden nodes from node " +
                           std::to_string(CurNode.ID));
                    broken = true;
                    break;
                }
                passedOver.push_back(CurNode.ID);
            }
            CurIdx = CurNode.linkPort[0].outBlock;
        } else {
            if (_IsMemory) {
                // A replay keeps the visitor's answer unasked.
                IsOver = true;
                break;
            }
            passedOver.clear();
            co_await OptionsDialogue();
            choiceMade = true;
            const auto chosen = static_cast<std::size_t>(std::clamp(selection, 0, 1));
            CurIdx = CurNode.linkPort[chosen].outBlock;
        }
        if (CurIdx == -1) IsOver = true;
    }
    IsOver = true;
    Log::I("ds over");
    if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM(lastMusic);
    CompleteTheDialogue(broken);
}

engine::Routine StoryPanel::NormalDialogue(engine::Ref<engine::Text> text, engine::Ref<engine::RawImage> portrait,
                                           BlockNode node, engine::Ref<engine::GameObject> box) {
    engine::Text* label = text.Get();
    if (!label) co_return;
    label->SetMaxVisibleCharacters(0);
    int mode = -1;
    const std::string& line = node.linkPort.front().text;
    if (!line.empty()) {
        label->SetText(line);
        mode = node.CharacterType == BlockNode::kVisitor ? 1 : node.CharacterType == BlockNode::kNarrator ? 2 : 0;
    }
    SwitchMode(mode);
    if (node.CharacterType == BlockNode::kCreature && node.HeadImg.empty()) {
        node.HeadImg = kDefaultHeadImg;
        if (BlockNode* stored = dialogData.GetBlockNode(node.ID)) stored->HeadImg = node.HeadImg;
    }
    if (engine::RawImage* picture = portrait.Get(); picture && !node.HeadImg.empty()) {
        if (const std::optional<int> icon = ParseDecimal(node.HeadImg)) picture->SetTexture(TextureOfIcon(*icon));
    }
    if (node.Shake) ShakeBox(box.Get());
    if (!node.Sound.empty()) ApplySound(node.Sound);

    // A tap made before the line appeared is dropped.
    IsJump = false;
    IsClickEmpty = false;
    co_await TypeOut(text);
    label = text.Get();
    if (!label) co_return;
    label->SetMaxVisibleCharacters(label->characterCount() + kRevealStep);
    IsJump = true;
    if (!hasReaded) co_await engine::WaitForSeconds{kFirstHearingPause};

    SetActive(continueBtn, true);
    IsClickEmpty = false;
    while (!CalcCondition(jumpCondition)) co_await engine::NextFrame{};
    SetActive(continueBtn, false);

    ChatLogPanel::ChatMsg msg;
    if (node.CharacterType == BlockNode::kVisitor) {
        if (engine::Text* name = VisitorName.Get()) msg.mName = name->text();
        msg.mMsgType = ChatLogPanel::ChatMsg::kVisitor;
    } else if (node.CharacterType == BlockNode::kNarrator) {
        msg.mMsgType = ChatLogPanel::ChatMsg::kNarrator;
    } else {
        if (engine::Text* name = TarrowName.Get()) msg.mName = name->text();
        msg.mMsgType = ChatLogPanel::ChatMsg::kCreature;
    }
    if (engine::Text* shown = text.Get()) msg.mContent = shown->text();
    chatMsgList.push_back(std::move(msg));
}

engine::Routine StoryPanel::TypeOut(engine::Ref<engine::Text> text) {
    const bool english = GameInnerSetting::Instance().Language() == static_cast<int>(LanguageType::EN_US);
    const double interval = english ? kEnglishStepSeconds : kStepSeconds;
    int revealed = 0;
    for (;;) {
        engine::Text* label = text.Get();
        if (!label || revealed > label->characterCount() + kRevealStep) co_return;
        revealed += kRevealStep;
        const double stepStart = engine::Time::RealtimeSinceStartup();
        for (;;) {
            co_await engine::NextFrame{};
            // The chat log holds the typing; the step that fell due meanwhile shows when it closes.
            if (IsPause) continue;
            if (!IsJump && hasReaded && CalcCondition(jumpCondition)) IsJump = true;
            if (IsJump || engine::Time::RealtimeSinceStartup() - stepStart >= interval) break;
        }
        if (IsJump) co_return;
        if (engine::Text* shown = text.Get()) shown->SetMaxVisibleCharacters(revealed);
    }
}

engine::Routine StoryPanel::OptionsDialogue() {
    selection = -1;
    condition.Add(SelectCondition());
    condition.Remove(ContinueCondition());
    SwitchMode(3);
    while (!CalcCondition(condition)) co_await engine::NextFrame{};
    condition.Remove(SelectCondition());
    condition.Add(ContinueCondition());
}

void StoryPanel::ShakeBox(engine::GameObject* box) {
    if (!box) return;
    // A shake still running would leave the box off its place when the next one starts from there.
    engine::Tweens::Kill(box->transform(), true);
    engine::ShakeSettings settings;
    settings.strength = {20.0f, 20.0f, 0.0f};
    settings.vibrato = 37;
    settings.randomness = 90.0f;
    settings.snapping = true;
    settings.fadeOut = true;
    engine::Tweens::ShakePosition(box->transform(), kShakeSeconds, settings);
}

void StoryPanel::ApplySound(const std::string& sound) {
    AudioManager* audio = AudioManager::Instance();
    if (sound == kStopMusic) {
        if (audio) audio->StopBGM(lastMusic);
        return;
    }
    lastMusic = sound;
    if (audio) audio->PlayBGM(sound);
}

// ---- The end ----

void StoryPanel::CompleteTheDialogue(bool broken) {
    const Story story = _Story;
    const int ending = Ending;
    const StoryPlayMode mode = mPlayMode;
    std::function<void()> dlgOver = std::move(_DlgOver);
    _DlgOver = nullptr;
    if (mode == StoryPlayMode::Live) {
        const bool collectedBefore = StoryHooks::HasCollected(story.id);
        KEventSystem::SendEvent(GameSystemEvents::CompleteTheDialogue, engine::Payload{story, collectedBefore});
        // A story that could not be heard to its end sends no letter.
        if (!broken) {
            const int draw = RandomDraw::Range(0, 1000);
            if (ending == 0) {
                if (draw < story.prob1) StoryHooks::SaveStoryEnding(story.ending1);
            } else if (draw < story.prob2) {
                StoryHooks::SaveStoryEnding(story.ending2);
            }
        }
    }
    UIMgr::ClosePanel<StoryPanel>();
    if (dlgOver) dlgOver();
}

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
    Ending = 0;
    selection = 0;
}

void StoryPanel::OnSecondAnswerClick() {
    Log::I("什么都不做");
    Ending = 1;
    selection = 1;
}

void StoryPanel::OnChatLogClick() {
    auto data = std::make_shared<ChatLogPanelData>();
    data->msgList = chatMsgList;
    ChatLogPanel* log = UIMgr::OpenPanel<ChatLogPanel>(UILevel::Level3, data, {}, {}, true);
    if (!log) return;
    log->OnPanelHide([self = engine::Ref<StoryPanel>(this)] {
        if (StoryPanel* panel = self.Get()) panel->IsPause = false;
    });
    IsPause = true;
}

void StoryPanel::CloseChatLog() {
    if (UIMgr::GetPanel<ChatLogPanel>()) UIMgr::ClosePanel<ChatLogPanel>();
    IsPause = false;
}

void StoryPanel::Update() {
    if (IsPause) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Space) || engine::Input::GetKeyDown(engine::KeyCode::Return)) {
        if (engine::Button* button = EmptyButton.Get()) button->Press();
    }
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
    StopCoroutine(mWalk);
    UIPanel::OnDestroy();
}

void StoryPanel::ClearUIComponents() {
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
