#pragma once
// Step 6 of the first play (id 7): the resource bar's bag button, an item in
// the bag (item 40001 when it shows, else the first cell), and the bag's use
// button once any item's detail has slid in. Scene taps stay off (the step's
// own hold) until the use button is tapped. A bag that shows no item ends
// the step without completing it.
#include <functional>
#include <string>

#include "core/records/Attachment.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "screens/tutorial/GuideSteps2To6.h"

class BagPanel;
class BagListItem;

class Guide6Step : public CentredGuideStep {
public:
    static constexpr int kPreferredItem = 40001;
    static constexpr double kBagPause = 0.2;

    int TutorialId() const override { return 7; }
    std::string ComponentName() const override { return "Guide6Step"; }

    void BagItemDetailShow();
    void OnUseBtnClick();

protected:
    void OnStart() override;
    void OnStop() override;

private:
    engine::Routine Step0();
    engine::Routine Step1();
    void Step2();
    void SetListScroll(bool enabled);
    // The bag cell to point at: 40001 among the shown rows, else the first cell.
    BagListItem* PickCell() const;
    void HookDetail();
    void UnhookDetail();

    engine::Ref<BagPanel> bag_;
    engine::Ref<engine::Button> useBtn_;
    // The bag's callback as it was before the step added its own.
    std::function<void(const Attachment&)> previousDetail_;
    bool hooked_ = false;
};
