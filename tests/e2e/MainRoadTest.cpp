// A new player's main road, headless: the first start, the backyard, the
// carving, the return after the carving, and the server restarting in the
// middle; checked in the client and in the server's database at each step.
#include "RoadTest.h"

namespace roadtest {
namespace {

class MainRoadTest : public RoadTest {};

TEST_F(MainRoadTest, ANewPlayerPlaysTheMainRoad) {
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(OutIntoTheFrontYardAndBack());
    // The opening's visitor: the first story.
    ASSERT_NO_FATAL_FAILURE(PlayTheVisitorsStory());
    ASSERT_NO_FATAL_FAILURE(TakeTheReward());
    ASSERT_NO_FATAL_FAILURE(ChopWoodInTheBackyard());
    ASSERT_NO_FATAL_FAILURE(BuyFromTheMerchant());
    ASSERT_NO_FATAL_FAILURE(OrderACarving());
    ASSERT_NO_FATAL_FAILURE(ComeBackAfterTheCarving());
}

}  // namespace
}  // namespace roadtest
