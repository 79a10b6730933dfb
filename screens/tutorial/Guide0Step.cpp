#include "screens/tutorial/Guide0Step.h"

#include "framework/layer/UILevel.h"
#include "framework/manager/UIMgr.h"
#include "screens/frontyard/OutSidePanel.h"
#include "screens/house/MainPanel.h"

void Guide0Step::OnStart() {
    MainPanel* house = UIMgr::GetPanel<MainPanel>();
    engine::Button* outSide = house ? house->outSideBtn.Get() : nullptr;
    if (!outSide || !HighlightUI(0, dynamic_cast<engine::RectTransform*>(outSide->transform()), 1.0f, true)) {
        ShowLog("guide 0: the house screen's outside button is missing");
        Cancel();
        return;
    }
    AddTap(outSide, engine::Button::ClickListener::Bind(this, &Guide0Step::OnOutSideBtnClick));
}

void Guide0Step::OnOutSideBtnClick() {
    ShowFrame(0, false);
    ShowSpotlight(false);
    // The house screen's own handler has started its fade already; the front
    // yard comes at once, without waiting for it.
    UIMgr::HidePanel<MainPanel>();
    UIMgr::OpenPanel<OutSidePanel>(UILevel::Level1, nullptr, {}, {}, true);
    // The voice-over pause stays for step 1; the front yard completes id 1.
    if (IsRunning()) MarkEnded();
}
