// The walk through a dialogue: lines typed out in their boxes, the choice,
// and the music and shakes the lines ask for.
#include "screens/story/StoryPanel.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/audio/AudioManager.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/LanguageType.h"
#include "core/tables/DocModel.h"
#include "engine/core/app/Time.h"
#include "engine/core/tween/Tweens.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/log/Log.h"

namespace {

// The whole string must be a number: "50014" gives 50014, while an empty string, "50014x" (stop
// falls short of end) or a value too large for int gives nullopt.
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

// Each turn looks up CurIdx, shows that node and moves CurIdx along one of its links. All ways out
// of the loop meet below it, so the music is stopped and CompleteTheDialogue runs once for a
// finished, a halted or a broken walk.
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
            LogBroken("Dialogue " + std::to_string(_Story.dialogueId) + " has no node " + std::to_string(CurIdx));
            broken = true;
            break;
        }
        // A copy, so the links read after the co_awaits below do not hang on a pointer into
        // dialogData.
        CurNode = *found;
        if (CurNode.linkPort.empty()) {
            LogBroken("Dialogue " + std::to_string(_Story.dialogueId) + ": node " + std::to_string(CurNode.ID) +
                   " leads nowhere");
            broken = true;
            break;
        }
        // Only the first node with two links opens the choice. Once an answer is given, a later
        // node with two links is played as an ordinary line and followed through link 0.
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
                // A node without a box is skipped without waiting a frame, so a ring of them would
                // never yield. With hidden nodes 4 -> 5 -> 4, the list holds 4 and 5 when 4 comes
                // up again, and the walk breaks off. A ring with a shown line in it is allowed,
                // since the list is cleared there.
                if (std::find(passedOver.begin(), passedOver.end(), CurNode.ID) != passedOver.end()) {
                    LogBroken("Dialogue " + std::to_string(_Story.dialogueId) + " goes round hidden nodes from node " +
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
            // The clamp keeps the index on the first two links, which the size test above
            // guarantees; a selection still at -1 would take link 0.
            const auto chosen = static_cast<std::size_t>(std::clamp(selection, 0, 1));
            CurIdx = CurNode.linkPort[chosen].outBlock;
        }
        // A link to -1 is the regular end of the story; without this test the next turn would look
        // for a node -1 and could report the story as broken.
        if (CurIdx == -1) IsOver = true;
    }
    // The breaks for a broken dialogue leave IsOver false, so it is set here for them too.
    IsOver = true;
    Log::I("ds over");
    if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM(lastMusic);
    CompleteTheDialogue(broken);
}

// The node comes by value because the routine outlives many frames and fills in HeadImg on its own
// copy. The text is held as a Ref and fetched again after the waits, as the label may be gone by
// then.
engine::Routine StoryPanel::NormalDialogue(engine::Ref<engine::Text> text, engine::Ref<engine::RawImage> portrait,
                                           BlockNode node, engine::Ref<engine::GameObject> box) {
    engine::Text* label = text.Get();
    if (!label) co_return;
    // TypeOut waits before its first reveal; until then the limit left by the previous line would
    // show the start of this one, or all of it.
    label->SetMaxVisibleCharacters(0);
    int mode = -1;
    const std::string& line = node.linkPort.front().text;
    if (!line.empty()) {
        label->SetText(line);
        mode = node.CharacterType == BlockNode::kVisitor ? 1 : node.CharacterType == BlockNode::kNarrator ? 2 : 0;
    }
    SwitchMode(mode);
    // The default is written into dialogData as well, so a later visit to the node finds its
    // picture filled in.
    if (node.CharacterType == BlockNode::kCreature && node.HeadImg.empty()) {
        node.HeadImg = kDefaultHeadImg;
        if (BlockNode* stored = dialogData.GetBlockNode(node.ID)) stored->HeadImg = node.HeadImg;
    }
    // StartChat passes a portrait for the creature only; the visitor's picture is set once at the
    // start. A HeadImg that is no number leaves the present picture up.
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
    // Shows the rest of the line when typing was cut short; the margin matches the limit TypeOut
    // counts to.
    label->SetMaxVisibleCharacters(label->characterCount() + kRevealStep);
    IsJump = true;
    if (!hasReaded) co_await engine::WaitForSeconds{kFirstHearingPause};

    SetActive(continueBtn, true);
    // Taps made during the pause are dropped, so they cannot dismiss the line before the continue
    // mark is up.
    IsClickEmpty = false;
    while (!CalcCondition(jumpCondition)) co_await engine::NextFrame{};
    SetActive(continueBtn, false);

    // The line joins the log only after it has been left, so chatMsgList does not hold it while it
    // is still waiting for its tap.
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

// Reveals two characters a step until the count passes the length plus two. A line of 5 characters
// goes 2, 4, 6, 8 and stops, as 8 > 7. A step takes at least one frame, so at 60 frames a second
// the English interval of 0.005 s amounts to one step per frame.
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
            // Typing can be skipped only when hasReaded is set. It is tested before the condition,
            // so on a first hearing the condition is not even asked.
            if (!IsJump && hasReaded && CalcCondition(jumpCondition)) IsJump = true;
            if (IsJump || engine::Time::RealtimeSinceStartup() - stepStart >= interval) break;
        }
        // The remaining text is not shown here; NormalDialogue raises the limit once this returns.
        if (IsJump) co_return;
        if (engine::Text* shown = text.Get()) shown->SetMaxVisibleCharacters(revealed);
    }
}

// For the length of the choice the condition waits for an answer in place of a tap, and is put
// back afterwards. Add and Remove match equal delegates, so the freshly built ones find those
// already in the list.
engine::Routine StoryPanel::OptionsDialogue() {
    // An answer left from before would end the wait at once.
    selection = -1;
    condition.Add(SelectCondition());
    // The conditions must all hold together, so with this one left in, an answer alone would not
    // be enough.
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

// lastMusic keeps the name after a stop as well, and StartChat uses it to end whatever music is
// still on when the walk is over.
void StoryPanel::ApplySound(const std::string& sound) {
    AudioManager* audio = AudioManager::Instance();
    if (sound == kStopMusic) {
        if (audio) audio->StopBGM(lastMusic);
        return;
    }
    lastMusic = sound;
    if (audio) audio->PlayBGM(sound);
}
