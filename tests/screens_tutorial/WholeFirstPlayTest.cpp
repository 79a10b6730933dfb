// The whole first play headless, from the first start to the last step.
#include "FirstPlayRoad.h"

namespace boottest {
namespace {

class WholeFirstPlayTest : public FirstPlayRoad {};

TEST_F(WholeFirstPlayTest, FromTheFirstStartToTheLastStepThroughEverySpotlight) {
    PlayTheWholeFirstPlay();
}

}  // namespace
}  // namespace boottest
