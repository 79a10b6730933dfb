/*
 * Plays captions as a chain of tween sequences, one record at a time. Open either starts the
 * panel, queues the record or drops it; Play fades the panel in, ShowVoiceOver calls itself
 * through a tween callback for each line, and HideSelf runs the record's callback, then plays the
 * next waiting record or closes. mSequence holds the one running step and is stopped before
 * another starts. mEnded marks a panel that has finished and must not take more records.
 */
#include "screens/common/VoiceOverPanel.h"

#include <utility>

#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"

VoiceOverPanel* VoiceOverPanel::Open(std::shared_ptr<VoiceOverPanelData> data, WhenBusy whenBusy) {
    if (!data) data = std::make_shared<VoiceOverPanelData>();
    VoiceOverPanel* open = UIMgr::GetPanel<VoiceOverPanel>();
    // An ended, missing or inactive panel would not get round to a queued record, so in those
    // cases the panel is opened anew. A dropped record returns null and its callback does not run.
    if (open && !open->mEnded && open->gameObject() && open->gameObject()->activeSelf()) {
        if (whenBusy == WhenBusy::Drop) {
            Log::I("A caption shows; the line waits for no one and is dropped");
            return nullptr;
        }
        open->waiting.push_back(std::move(data));
        return open;
    }
    return UIMgr::OpenPanel<VoiceOverPanel>(UILevel::AlwayTop, data, {}, {}, true);
}

void VoiceOverPanel::Show(const UIDataPtr& data, bool playTween) {
    (void)playTween;
    // The caller's playTween is overridden because Play does its own fade, starting from alpha 0.
    UIPanel::Show(data, false);
}

void VoiceOverPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    // Cleared before Play, since HideSelf returns at once while mEnded is set and the caption
    // could then not finish.
    mEnded = false;
    std::shared_ptr<VoiceOverPanelData> record = DataAs<VoiceOverPanelData>(data);
    Play(record ? std::move(record) : std::make_shared<VoiceOverPanelData>());
}

// Used for the first record and for queued ones, so it resets line index, text and alpha. An empty
// record also ends through a sequence, so a queue of empty records is worked off step by step
// instead of by Play and HideSelf nesting in each other.
void VoiceOverPanel::Play(std::shared_ptr<VoiceOverPanelData> data) {
    StopSequence();
    _Data = std::move(data);
    count = 0;
    if (engine::Text* text = content.Get()) text->SetText({});
    SetPanelAlpha(0.0f);
    auto sequence = engine::Tweens::MakeSequence();
    if (_Data->contents.empty()) {
        // Nothing to say: no fade, the end comes at the next tween step.
        sequence->AppendCallback([this] { HideSelf(); });
    } else {
        sequence->AppendInterval(kShowDelay)->Append(FadePanel(1.0f, kPanelFadeIn))->AppendCallback([this] {
            ShowVoiceOver();
        });
    }
    RunSequence(sequence);
}

void VoiceOverPanel::ShowVoiceOver() {
    StopSequence();
    auto sequence = engine::Tweens::MakeSequence();
    // count is the index of the next line. With two lines, the calls see 0 and 1 and show them,
    // and the third sees 2 and fades the panel out.
    if (!_Data || count >= static_cast<int>(_Data->contents.size())) {
        sequence->Append(FadePanel(0.0f, kPanelFadeOut))->AppendCallback([this] { HideSelf(); });
        RunSequence(sequence);
        return;
    }
    if (engine::Text* text = content.Get()) {
        text->SetText(_Data->contents[static_cast<std::size_t>(count)]);
        text->SetAlpha(0.0f);
    }
    ++count;
    sequence->Append(FadeText(1.0f, kLineFadeIn))
        ->AppendInterval(kLineHold)
        ->Append(FadeText(0.0f, kLineFadeOut))
        ->AppendCallback([this] { ShowVoiceOver(); });
    RunSequence(sequence);
}

void VoiceOverPanel::HideSelf() {
    if (mEnded) return;
    StopSequence();
    // Taken out of _Data first, so the panel no longer holds the finished record while its
    // callback runs. mEnded is still false at that point, which is what lets Open queue a caption
    // onto this panel.
    std::shared_ptr<VoiceOverPanelData> finished = std::move(_Data);
    _Data = nullptr;
    const engine::Ref<VoiceOverPanel> self(this);
    // A caption the callback opens queues here and plays on.
    if (finished && finished->callback) {
        const std::function<void()> callback = finished->callback;
        callback();
    }
    // The callback may have destroyed or closed the panel. The reference made before the call
    // shows the first, and mEnded, set by OnClose, the second; in both cases nothing here may go
    // on.
    if (!self || mEnded) return;
    if (!waiting.empty()) {
        std::shared_ptr<VoiceOverPanelData> next = std::move(waiting.front());
        waiting.pop_front();
        Play(std::move(next));
        return;
    }
    // Set before closing, so that Open no longer queues onto this panel and a second HideSelf does
    // nothing.
    mEnded = true;
    CloseSelf();
}

void VoiceOverPanel::OnPreChangeScene(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
    if (mEnded || !gameObject() || !gameObject()->activeSelf()) return;
    // Cut short by the change of place: neither this caption's callback nor the waiting ones run.
    _Data = nullptr;
    waiting.clear();
    // With the record gone and the queue empty, HideSelf has no callback to run and nothing to
    // play next, so it goes straight to closing, without a fade.
    HideSelf();
}

void VoiceOverPanel::RegisterUIEvent() {
    RegisterEvent(GameSystemEvents::PreChangeScene, OnEvent::Bind(this, &VoiceOverPanel::OnPreChangeScene));
}

void VoiceOverPanel::SetPanelAlpha(float alpha) {
    if (engine::CanvasGroup* group = canvasGroup()) group->SetAlpha(alpha);
}

engine::TweenPtr VoiceOverPanel::FadePanel(float to, float seconds) {
    // The lambdas hold a checked reference to the group rather than the panel, so a step after the
    // group is gone reads 0 and writes nothing. FadeText does the same with the text.
    const engine::Ref<engine::CanvasGroup> group(canvasGroup());
    return engine::Tweens::To<float>([group] { return group ? group->alpha() : 0.0f; },
                                     [group](const float& alpha) {
                                         if (group) group->SetAlpha(alpha);
                                     },
                                     to, seconds);
}

engine::TweenPtr VoiceOverPanel::FadeText(float to, float seconds) {
    const engine::Ref<engine::Text> text(content);
    return engine::Tweens::To<float>([text] { return text ? text->alpha() : 0.0f; },
                                     [text](const float& alpha) {
                                         if (text) text->SetAlpha(alpha);
                                     },
                                     to, seconds);
}

void VoiceOverPanel::RunSequence(const std::shared_ptr<engine::Sequence>& sequence) {
    // Dies with the panel's object, so no step runs on a panel that is gone.
    sequence->SetTarget(gameObject());
    mSequence = sequence;
}

void VoiceOverPanel::StopSequence() {
    if (!mSequence) return;
    // The local pointer keeps the sequence alive during Kill, which matters when this is reached
    // from one of its own callbacks. mSequence is emptied first, so a nested call finds nothing to
    // stop.
    engine::TweenPtr running = std::move(mSequence);
    mSequence = nullptr;
    running->Kill();
}

void VoiceOverPanel::OnClose() {
    UIPanel::OnClose();
    // Covers a close that comes from outside HideSelf: the running step is stopped and the waiting
    // records are discarded without running their callbacks.
    mEnded = true;
    StopSequence();
    waiting.clear();
}

void VoiceOverPanel::OnDestroy() {
    StopSequence();
    UIPanel::OnDestroy();
}

void VoiceOverPanel::ClearUIComponents() { content = nullptr; }

void VoiceOverPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("VoiceOverPanel does not take messages: " + std::to_string(eventId));
}

void VoiceOverPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("content", content);
}
