#pragma once
// A new player's main road through the whole game: the program booted as in
// tests/boot (every component and hook, the desktop host with scripted
// dialogs, the manual clock) with the real openers of its first screens,
// against the real game server on a free loopback port and a database of its
// own. Each step of the road is one function, played by taps through the
// event system where a player would tap; where a guide's spotlight is up the
// tap goes inside it instead (see guideTarget).
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BootTest.h"
#include "core/records/StateTypes.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/object/GameObject.h"
#include "framework/panel/UIPanel.h"
#include "server/storage/Storage.h"

namespace roadtest {

class RoadTest : public boottest::BootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The server on a clock the road can move ahead (the port stays once chosen).
    void StartServer();
    // Boots with the game's own openers for the boot screen's first screens.
    void BootGame();

    // The steps of the road, in order; each checks what it did on both sides.
    void FirstStart();
    void OutIntoTheFrontYardAndBack();
    void TakeTheReward();
    // The guided first play: the album (the tutorial's step 1), one cut in
    // the backyard and home again (step 2), the first carving order (step 3,
    // in OrderACarving) and the way out to the front yard after it (step 4).
    void LookInTheAlbum();
    void CutWoodAsShown();
    void FollowTheGuideOut();
    void ChopWoodInTheBackyard();
    void BuyFromTheMerchant();
    void OrderACarving();
    void ComeBackAfterTheCarving();
    void PlayTheVisitorsStory();
    void ServerRestartsInTheMiddle();
    // The road's steps in the order the guided first play takes them, from
    // the first start to the merchant.
    void PlayTheMainRoad();

    // A tap at the middle of a UI object, through the input system; the
    // guide's spotlight takes the tap while it is up.
    void TapUi(engine::GameObject* object);
    // A tap on an object of the 3D places (the merchant, the wood pile).
    void TapWorld(engine::GameObject* object);
    void StepSeconds(double seconds);
    // Steps until nothing is in flight to the server.
    bool Settle();

    static UIPanel* Shown(const std::string& name);
    static std::string BoxText();
    // The full screens on the panel stack, bottom first.
    static std::string Level1Stack();
    // What the server refused, from the log.
    std::string ServerRefusals() const;
    // The last lines of the log, for a failure's message.
    std::string RecentLog(std::size_t lines) const;
    // Where the spotlight and the places' tappable objects stand on screen.
    std::string TapDiagnosis() const;
    void PressBoxOk();

    // The tutorial host's spotlight frame while a step shows it, else null.
    static engine::GameObject* GuideSpotlight();
    // The running tutorial step, or -1.
    static int GuideStepRunning();
    // Steps frames until the running step's spotlight is up on its frame
    // (blocker down); false when it never came.
    bool WaitSpotlight(int step, int frame);
    // A tap at the middle of the spotlight's frame.
    void TapSpotlight();
    // The completed tutorial ids in the server's copy of the state record.
    std::vector<int> ServerTutorials();
    // Waits until the id is done on the client and in the server's record.
    void ExpectTutorialDone(int id);

    // What the server keeps for the signed-in player.
    std::optional<server::PlayerRecord> ServerPlayer();
    std::string ServerRecord();
    int LedgerRows(const std::string& reason);

    // Where a guided first play shows its spotlight: the target to tap, or
    // null when no guide is up. The tutorial fills this in when it lands.
    std::function<engine::GameObject*()> guideTarget;
    // Called after each step (the windowed run takes its screenshot here).
    std::function<void(const std::string& step)> afterStep;

    int uid_ = 0;
    // Seconds the server's clock runs ahead of the system's.
    std::atomic<std::int64_t> serverClockAhead_{0};
};

}  // namespace roadtest
