#pragma once
// Step 1 of the first play (id 2): the bookrack in the house, a newly
// collected story in the album, then the album's back button.
#include <string>

#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "screens/tutorial/GuideStep.h"

class Guide1Step : public GuideStep {
public:
    static constexpr float kCellFactor = 1.4f;
    static constexpr double kAlbumPause = 0.3;

    int TutorialId() const override { return 2; }
    std::string ComponentName() const override { return "Guide1Step"; }
    void OnCollectitemClick();
    void OnBackBtn();

protected:
    void OnStart() override;
    void OnStop() override;

private:
    engine::Routine Step2();
    void SetAlbumScroll(bool enabled);
    engine::Ref<engine::ScrollRect> albumScroll_;
    engine::Ref<engine::Button> backBtn_;
};
