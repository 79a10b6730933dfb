#pragma once
// Step 0 of the first play (id 1): the house screen's outside button. Its
// tap hides the house screen and opens the front yard at once; the front
// yard completes id 1 on its first showing. The handler stays on the button
// for the rest of the run.
#include <string>

#include "screens/tutorial/GuideStep.h"

class Guide0Step : public GuideStep {
public:
    int TutorialId() const override { return 1; }
    std::string ComponentName() const override { return "Guide0Step"; }
    void OnOutSideBtnClick();

protected:
    void OnStart() override;
    bool UsesSpotlightButton() const override { return true; }
};
