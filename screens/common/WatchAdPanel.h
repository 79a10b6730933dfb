#pragma once
// The offer pop-up: a reward (icon and amount) for a rewarded advertisement,
// or, when the opener gives an okcallback, for a plain tap. The main button
// shows the advertisement; only one watched to the end runs the callback
// (with true) and closes the pop-up. A failed one leaves the pop-up open to
// try again or go back; the back button closes it without the callback.
// An advertisement's result that arrives after its pop-up closed, or after
// the pop-up was opened again with another offer, does nothing.
//
// Template fields (references): "backBtn", "watchAdBtn", "title", "content",
// "count", "desc" (the main button's text), "item" (the reward's icon).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math/Vector2.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"

class WatchAdPanelData : public UIPanelData {
public:
    std::string title;    // doc 561 when empty
    std::string content;
    std::string btnDesc;  // doc 561 when empty
    std::string iconname; // a sprite name of the atlases
    int count = 0;        // shown as "X <count>" when above 0
    // Run with true once an advertisement was watched to the end.
    std::function<void(bool)> callback;
    // When set, the main button runs this instead of showing an advertisement.
    std::function<void()> okcallback;
};

class WatchAdPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "WatchAdPanel";
    static constexpr int kWatchAdDoc = 561;
    // The icon steps aside for the amount beside it.
    static constexpr engine::Vector2 kIconBesideCount{-61.0f, 0.0f};

    engine::Ref<engine::Button> backBtn;
    engine::Ref<engine::Button> watchAdBtn;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> content;
    engine::Ref<engine::Text> count;
    engine::Ref<engine::Text> desc;
    engine::Ref<engine::Image> item;

    // The offer shown now (an empty one when the opener gave none).
    std::shared_ptr<WatchAdPanelData> _Data;

    void OnWatchAdBtnClick();
    void OnBackBtnClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    void OnAdResult(const std::shared_ptr<WatchAdPanelData>& offer, bool watched);
};
