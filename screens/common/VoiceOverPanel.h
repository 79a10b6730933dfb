#pragma once
// The old man's captions, over everything (AlwayTop), taking no taps. A
// record's lines show one after the other: the panel waits 0.6 s and fades in
// over 1.5 s; each line fades in over 1.5 s, stays 1.5 s and fades out over
// 0.8 s; after the last the panel fades out over 1 s, runs the record's
// callback and closes. A record without lines shows nothing: its callback
// runs at the next tween step and the panel closes.
//
// Open captions through VoiceOverPanel::Open, not UIMgr::OpenPanel: a
// scripted caption (the house's first run, the front yard, the tutorial)
// that arrives while another caption shows waits behind it and plays when it
// ends, so its callback still runs; the panel closes (and announces its
// close) only once nothing waits. The scheduler's random lines are dropped
// instead while a caption shows.
//
// A change of place (PreChangeScene) ends the caption at once: its callback
// and every waiting caption are dropped, its tweens die, the panel closes.
//
// Template field (reference): "content".
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"

class VoiceOverPanelData : public UIPanelData {
public:
    // The lines, shown in order.
    std::vector<std::string> contents;
    // Run when the caption ends by itself (not when a change of place cuts it short).
    std::function<void()> callback;
};

class VoiceOverPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "VoiceOverPanel";
    static constexpr float kShowDelay = 0.6f;
    static constexpr float kPanelFadeIn = 1.5f;
    static constexpr float kLineFadeIn = 1.5f;
    static constexpr float kLineHold = 1.5f;
    static constexpr float kLineFadeOut = 0.8f;
    static constexpr float kPanelFadeOut = 1.0f;

    enum class WhenBusy {
        Queue,  // a scripted caption: plays after the one showing
        Drop,   // the scheduler's line: not shown at all
    };

    // Opens the caption panel with the record, or, while a caption shows,
    // queues or drops it. Returns the panel that shows or will show it; null
    // when it was dropped or there is no panel.
    static VoiceOverPanel* Open(std::shared_ptr<VoiceOverPanelData> data, WhenBusy whenBusy = WhenBusy::Queue);

    // Always without the panel base's fade-in.
    void Show(const UIDataPtr& data, bool playTween) override;
    // The next line, or the fade-out and the end once every line has shown.
    void ShowVoiceOver();
    // The end: the callback, then the next waiting caption or the close.
    void HideSelf();

    engine::Ref<engine::Text> content;
    // Lines of the current record shown so far.
    int count = 0;
    // The record playing now, and those waiting behind it.
    std::shared_ptr<VoiceOverPanelData> _Data;
    std::deque<std::shared_ptr<VoiceOverPanelData>> waiting;

    // Between its close and its destruction a panel takes no more captions.
    bool IsEnding() const { return mEnded; }

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void OnShow(const UIDataPtr& data) override;
    void RegisterUIEvent() override;
    void OnClose() override;
    void OnDestroy() override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    void Play(std::shared_ptr<VoiceOverPanelData> data);
    void OnPreChangeScene(int key, const engine::Payload& param);
    void SetPanelAlpha(float alpha);
    engine::TweenPtr FadePanel(float to, float seconds);
    engine::TweenPtr FadeText(float to, float seconds);
    void RunSequence(const std::shared_ptr<engine::Sequence>& sequence);
    void StopSequence();

    engine::TweenPtr mSequence;
    bool mEnded = false;
};
