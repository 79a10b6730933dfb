#pragma once
// The whole first play as a new player meets it: the game booted as the
// program does against the real server, from the first start to the last
// step, every step's spotlight tapped inside its hole and, on the way, a tap
// far from the hole refused. Each spotlight is handed to AtSpotlight before
// its tap (the windowed run takes its picture there).
#include <string>
#include <vector>

#include "BootTest.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/rect/RectTransform.h"
#include "screens/tutorial/GuidePanel.h"

namespace boottest {

class FirstPlayRoad : public BootTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void BeforeBoot(engine::Application& app) override;

    // Plays steps 0 to 6 from the first start; fails where the road breaks.
    void PlayTheWholeFirstPlay();
    // Called with each spotlight up, before it is tapped (names like "step1_bookrack").
    virtual void AtSpotlight(int step, int frame, const std::string& name) {
        (void)step;
        (void)frame;
        (void)name;
    }
    // Called once the guest is in, before step 0 is played (a run in another
    // language restarts here).
    virtual void AfterSignIn() {}
    // Called where a step shows no spotlight but something worth a look.
    virtual void AtScreen(const std::string& name) { (void)name; }

    static GuidePanel* Host() { return GuidePanel::Instance(); }
    bool SpotlightOn(int step, int frame) const;
    static engine::Vector2 ScreenPoint(engine::RectTransform* rect);
    static engine::Vector2 ScreenPointOf(engine::GameObject* object);
    // The screen corner farthest from a point.
    static engine::Vector2 FarCorner(engine::Vector2 from);
    void TapAt(engine::Vector2 point);
    void Frames(int count);
    void StepSeconds(double seconds) { Frames(static_cast<int>(seconds * 30.0 + 0.5)); }
    static bool Shown(const std::string& name);
    std::vector<int> ServerTutorials() const;
    bool ServerHas(int id);

    // What blocks scene taps, and the last lines of the log, for a failure's message.
    std::string Diagnose() const;

    int uid_ = 0;
    // Set when AtSpotlight lets time pass (the pictures): a wait-then-tap
    // spotlight's "too early" tap is then no longer early and is not tried.
    bool lingersAtSpotlights_ = false;

private:
    enum class Then { TapInside, Wait };
    // Waits for the spotlight on the frame, hands it to AtSpotlight, checks
    // that a tap far from it changes nothing, then taps inside it.
    void Spotlight(int step, int frame, const std::string& name, Then then = Then::TapInside, double waitBeforeTap = 0.0);
    void PlayTheVisitorsStory();
    void GrantTheTimeSkipItem();
    void PressBoxButton(bool ok);
};

}  // namespace boottest
