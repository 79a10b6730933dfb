// A new player plays the whole game headless against the real server: the
// main road with the tutorial to its end, both seasons' albums filled story by
// story, the mails, the purchases, a language change, a sign-out and the
// sign-in replayed after it; the server's database agrees with the client at
// the end. Then a second player, a minor, meets the play-time rules.
#include "WholeGame.h"

namespace roadtest {
namespace {

class WholeGameTest : public WholeGame {};

TEST_F(WholeGameTest, ANewPlayerPlaysTheWholeGame) {
    // The main road, guided: the spotlights take the taps.
    ASSERT_NO_FATAL_FAILURE(PlayTheMainRoad());
    // The operator's gift, then the tutorial's last step uses its time-skip.
    ASSERT_NO_FATAL_FAILURE(ClaimTheGiftMail());
    ASSERT_NO_FATAL_FAILURE(FirstUseOfAnItem());
    ASSERT_NO_FATAL_FAILURE(PlayTheStoryToAnEnding());
    ASSERT_NO_FATAL_FAILURE(AfterTheStory());

    ASSERT_NO_FATAL_FAILURE(FillBothAlbums());
    ASSERT_NO_FATAL_FAILURE(ClaimLettersAndMails());
    ASSERT_NO_FATAL_FAILURE(BuyInTheStoreAndThroughTheHost());
    ASSERT_NO_FATAL_FAILURE(ChangeTheLanguage());
    ASSERT_NO_FATAL_FAILURE(SignOutAndBackIn());
    ASSERT_NO_FATAL_FAILURE(ServerAgreesWithTheClient());

    ASSERT_NO_FATAL_FAILURE(AMinorMeetsThePlayTimeRules());
}

}  // namespace
}  // namespace roadtest
