#pragma once
// Step 2 of the first play (id 3): from the house to the backyard, one cut
// at the chopping block and back home. The house's workplace button, the
// wood pile, the cut button and the door home are highlighted in turn; the
// id is completed at the tap on the cut button, before the cut's result.
#include <string>

#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "screens/tutorial/GuideSteps2To6.h"

class Guide2Step : public CentredGuideStep {
public:
    static constexpr float kWoodPileFactor = 0.6f;
    static constexpr float kCutBtnFactor = 1.2f;
    static constexpr double kBackyardPause = 1.0;
    static constexpr double kCutViewPause = 0.3;
    static constexpr double kHomePause = 0.3;
    static constexpr int kLines[2] = {111, 112};

    int TutorialId() const override { return 3; }
    std::string ComponentName() const override { return "Guide2Step"; }

    void OnVoiceOverPanelHide();
    void OnWordPlaceBtnClick();
    void OnCutClick();
    void OnSceneBtnClick();

protected:
    void OnStart() override;

private:
    engine::Routine Step11();
    engine::Routine Step12();
    engine::Routine Step14();
    void OnCuttingViewShown();
    void OnCuttingViewHidden();

    engine::Ref<engine::Button> workPlaceBtn_;
    engine::Ref<engine::Button> cutBtn_;
};
