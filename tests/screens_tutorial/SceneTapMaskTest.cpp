// The tutorial's hold on scene taps is its own: a screen that sets and
// clears the shared click mask under a running step does not lift it.
#include <gtest/gtest.h>

#include "core/game/GameManager.h"
#include "core/scenes/SceneTapGate.h"

namespace {

TEST(SceneTapMaskTest, AHeldBlockOutlivesAScreenClearingTheSharedFlag) {
    int step = 0;
    int otherStep = 0;
    GameManager::ClickEventMask = false;
    GameManager::EventMask.clear();
    ASSERT_TRUE(SceneTapGate::Accepts(NPCType::Bookrack));

    GameManager::HoldClickEventMask(&step, true);
    GameManager::ClickEventMask = true;   // a screen opens
    GameManager::ClickEventMask = false;  // and closes
    EXPECT_FALSE(SceneTapGate::Accepts(NPCType::Bookrack)) << "the screen lifted the tutorial's block";

    GameManager::HoldClickEventMask(&otherStep, true);
    GameManager::HoldClickEventMask(&step, false);
    EXPECT_FALSE(SceneTapGate::Accepts(NPCType::Bookrack)) << "each holder counts on its own";
    GameManager::HoldClickEventMask(&otherStep, false);
    GameManager::HoldClickEventMask(&otherStep, false);
    EXPECT_TRUE(SceneTapGate::Accepts(NPCType::Bookrack));
}

}  // namespace
