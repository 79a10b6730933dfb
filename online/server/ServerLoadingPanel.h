#pragma once
// The waiting overlay that stands over everything while a request that
// changes wood or items, a sign-in or a payment waits for its answer. It
// closes itself after its duration in game time. Opening it while it is
// visible changes nothing: the first timer keeps running and the first hide
// ends it for every waiting request.
#include <memory>

#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"
#include "online/server/ServerLoadingPanelData.h"

class ServerLoadingPanel : public UIPanel {
public:
    static constexpr int kDefaultDuration = 30;

    // Template field: "content" (the text widget).
    engine::Ref<engine::Text> content;
    std::shared_ptr<ServerLoadingPanelData> mData;

    // The pending time-out, shared by every showing of the overlay.
    static inline engine::TweenPtr delayTween;

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void OnShow(const UIDataPtr& data) override;
    void OnHide() override;
    void OnClose() override;
    void OnDestroy() override;

private:
    void OnTimeOut();
    void Ended();
    static void KillDelay();
};
