// A new player's main road, headless: the first start and the guided first
// play (the front yard, the album, one cut in the backyard, the first
// carving and the way out after it), the return after the carving with the
// visitor's story, the backyard's chops and the merchant, and the server
// restarting in the middle; checked in the client and in the server's
// database at each step.
#include "RoadTest.h"

namespace roadtest {
namespace {

class MainRoadTest : public RoadTest {};

TEST_F(MainRoadTest, ANewPlayerPlaysTheMainRoad) {
    ASSERT_NO_FATAL_FAILURE(PlayTheMainRoad());
    ASSERT_NO_FATAL_FAILURE(ServerRestartsInTheMiddle());
}

}  // namespace
}  // namespace roadtest
