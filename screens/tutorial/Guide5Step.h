#pragma once
// Step 5 of the first play (id 6): the merchant's shop points at its first
// offer; a tap anywhere after a short wait ends the step. Nothing is bought.
// The shop's list cannot scroll while the offer is pointed at. A shop that
// shows no offer ends the step without completing it (it runs again on the
// next showing).
#include <string>

#include "engine/core/object/Ref.h"
#include "screens/tutorial/GuideSteps2To6.h"

class ShopPanel;

class Guide5Step : public CentredGuideStep {
public:
    static constexpr float kOfferFactor = 1.4f;
    static constexpr double kShowPause = 0.2;
    static constexpr double kTapPause = 0.8;

    int TutorialId() const override { return 6; }
    std::string ComponentName() const override { return "Guide5Step"; }

    void OnWeakClick();

protected:
    void OnStart() override;
    void OnStop() override;

private:
    engine::Routine Step0();
    void SetListScroll(bool enabled);

    engine::Ref<ShopPanel> shop_;
};
