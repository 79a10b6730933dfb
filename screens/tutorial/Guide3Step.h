#pragma once
// Step 3 of the first play (id 4): the first carving order. The make spot in
// the house, then the carving screen's blank, scent and bag-item slots with
// the first cell of each list, then its make button. The id is completed
// only once the server has accepted the order; a refused order leaves the
// make button highlighted, so the player can try again.
#include <functional>
#include <string>

#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "screens/tutorial/GuideSteps2To6.h"

class MakeWoodenPanel;

class Guide3Step : public CentredGuideStep {
public:
    static constexpr float kSlotFactor = 1.4f;
    static constexpr double kHousePause = 0.3;
    static constexpr double kListPause = 0.1;
    static constexpr double kItemListPause = 0.8;
    // The make button's frame, whatever the button's size.
    static constexpr float kMakeFrameSize = 200.0f;

    int TutorialId() const override { return 4; }
    std::string ComponentName() const override { return "Guide3Step"; }

    void OnWeakClick();
    void OnMakeClick();

protected:
    void OnStart() override;
    void OnStop() override;

private:
    engine::Routine Step1();
    engine::Routine Step3();
    void Step4();
    engine::Routine Step5();
    void Step6();
    engine::Routine Step7();
    void OnCarvingScreenShown();
    void OnOrderAccepted();
    // Waits for the carving screen's list to have slid in, then runs then once.
    void WaitListShown(std::function<void()> then);
    // Highlights the list's first shown cell (its image) on frame index;
    // false (the step cancelled) when the list shows nothing.
    bool HighlightFirstCell(int index, bool keepMask);
    void SetListScroll(bool enabled);
    MakeWoodenPanel* Carving() const;

    engine::Ref<MakeWoodenPanel> carving_;
    engine::Ref<engine::Button> makeBtn_;
    int acceptedKey_ = -1;
};
