#pragma once
// The later first-play steps over the real game: the carving screen's
// fixture (real server on loopback, a signed-in guest, the three generated
// places, manual clock) with the phone host's bridge, the resource bar, the
// real screens the steps point into and the tutorial host on its level.
// The boot screen's exit timeline is not here: a stand-in runs the action
// the step hands over at once, as the timeline's end would.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OrderTest.h"
#include "engine/core/util/Payload.h"
#include "engine/host/ScriptedHost.h"
#include "engine/ui/rect/RectTransform.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/OnEvent.h"
#include "screens/house/MainPanel.h"
#include "screens/tutorial/GuidePanel.h"
#include "screens/tutorial/GuideStep.h"

namespace stepstest {

class StepsTest : public ordertest::OrderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The completed ids the game and the server's copy of the record start from.
    void Tutorials(std::vector<int> done);
    bool Done(int id);
    // The ids in the server's copy of the state record.
    std::vector<int> ServerTutorials();

    GuidePanel& Host();
    GuideStep& StepWidget(int step);
    int Running() { return Host().RunningStep(); }
    engine::RectTransform* Frame(int step, int index) { return StepWidget(step).Frame(index); }
    bool FrameShown(int step, int index);
    bool SpotlightOn(int step, int index);
    bool BlockerShown();

    // Steps frames until done holds; false after seconds of game frames.
    bool Until(const std::function<bool()>& done, double seconds);

    // Opens the house screen as the game does (its place becomes the current one).
    MainPanel& EnterHouse();
    // The current place announces the arrival again (the next start's entry).
    void ArriveAgain();
    // A tap at the middle of the step's frame (the spotlight's hole).
    void TapFrame(int step, int index);
    // A tap far from every frame: the top-left corner of the screen.
    void TapOutside();
    // Quits in the middle: the host and its steps are destroyed as a
    // restart does; the game's record is read back from the server and a
    // new host opened. Checks that nothing of the old steps is left behind.
    void QuitAndRestart();
    void OpenHost();

    std::shared_ptr<engine::host::ScriptedHost> host;
    // Payloads of GuideStepOver, in order.
    std::vector<int> stepsOver;
    int exitTimelines = 0;

private:
    OnEvent stepOver_;
    OnEvent exitTimeline_;
};

}  // namespace stepstest
