#pragma once
// Step 4 of the first play (id 5): after the first carving order the music
// starts, the old man speaks, the player is taken out to the front yard, the
// tutorial-exit timeline plays, he speaks again and, unless the player has
// allowed notifications already, a box asks for the permission. Id 5 is
// completed one second in, before anything else happens, so a restart later
// in the step does not run it again.
//
// A caption cut short by a change of place moves the step on as if it had
// played out. Scene taps stay off (the step's own hold) until the end.
#include <string>

#include "engine/core/tween/Tween.h"
#include "screens/tutorial/GuideSteps2To6.h"

enum class MsgBoxBtnType : int;

class Guide4Step : public CentredGuideStep {
public:
    static constexpr double kStartPause = 1.0;
    static constexpr double kYardPause = 0.2;
    static constexpr float kAfterFadeSeconds = 0.5f;
    static constexpr int kFirstLines[3] = {125, 126, 127};
    static constexpr int kSecondLines[3] = {128, 129, 130};
    static constexpr int kPermissionDoc = 135;
    static constexpr int kOkDoc = 1;
    static constexpr int kCancelDoc = 2;
    static constexpr const char* kMusic = "main";

    int TutorialId() const override { return 5; }
    std::string ComponentName() const override { return "Guide4Step"; }

    void Step1();
    void OnChangeScene();

protected:
    void OnStart() override;
    void OnStop() override;

private:
    engine::Routine Step0();
    engine::Routine Step2();
    // The exit timeline has stopped: fade, then the second caption.
    void AfterExitTimeline();
    void AfterSecondCaption();
    void OnPermissionBox(MsgBoxBtnType button);
    void End();

    engine::TweenPtr afterFade_;
};
