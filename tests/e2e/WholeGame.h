#pragma once
// The whole game of a new player, headless: the main road of RoadTest with the
// first-play tutorial's host up (taps go inside its spotlights), the rest of
// the tutorial, then orders, visits and stories until both seasons' albums are
// full, the mails, the purchases, a language change, a sign-out and the
// replayed sign-in; at the end the server's database is checked against the
// client's state. Time passes on the server's clock and the manual clock.
#include <string>
#include <vector>

#include "RoadTest.h"

class IapItem;

namespace roadtest {

class WholeGame : public RoadTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void BeforeBoot(engine::Application& app) override;

    // The operator's gift mail (wood and two time-skips), claimed from the
    // mailbox in the house.
    void ClaimTheGiftMail();
    // Claims the operator's mail from the mailbox in the house.
    void ClaimSystemMail(std::int64_t id);
    // The tutorial's last step: on entering the house while the old man
    // works, the bag, an item, its use; the time-skip restarts the game with
    // the visitor in.
    void FirstUseOfAnItem();

    // One turn of the carving cycle from the house: an order in the season,
    // the Tarrow's return after the player comes back, the story to its end.
    void OrderFromTheHouse(int season);
    void PlayTheStoryToAnEnding();
    void AfterTheStory();
    void FillBothAlbums();

    void ClaimLettersAndMails();
    void BuyInTheStoreAndThroughTheHost();
    void ChangeTheLanguage();
    void SignOutAndBackIn();
    void ServerAgreesWithTheClient();
    // A second player, a minor: refused outside the play time, the notice shown.
    void AMinorMeetsThePlayTimeRules();

    // Takes down what stands between the player and the house: reward
    // pop-ups, offers, notices (their OK), the captions' wait.
    void ClearThePopUps();
    void EnterTheHouse();
    // The player closes the game and opens it again that much later.
    void ComeBackLater(std::int64_t seconds);
    // Opens the shop from the resource bar: the cell of the product, or null.
    IapItem* OpenTheShopAt(int innerId);
    // Buys the product through the host's payment sheet.
    void PayThroughTheHost(int innerId);
    std::string ServerSlot(int slot);
    int ServerWood();
    // The last lines of the log, for a failure's message.
    std::string LogTail(std::size_t lines) const;
    std::int64_t SendSystemMail(const std::string& title, int wood, std::vector<server::ItemRecord> items);
    // The game's idea of its server clock, in seconds.
    static std::int64_t Now();

    int orders_ = 0;
    int stories_ = 0;
    int repeats_ = 0;
    int choice_ = 0;
    int payments_ = 0;
};

}  // namespace roadtest
