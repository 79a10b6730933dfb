/*
 * Plays the whole game through its screens, with a live client and a server that keeps its data in
 * a SQLite file. The steps tap buttons, pump frames until a panel or state appears, and then
 * compare the client's objects with what the server stored. They build on one another: most begin
 * in the house, and the later ones expect the full albums that FillBothAlbums leaves. The clock
 * lead serverClockAhead_ is shared by server and client and carries the waiting time between
 * sessions. A restart brings a new UIRoot and GameManager, so pointers taken before it have to be
 * fetched again.
 */
#include "WholeGame.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/game/systems/VisitorSystem.h"
#include "core/scenes/ScenesManager.h"
#include "core/scenes/NPCType.h"
#include "core/tables/models/StoryModel.h"
#include "engine/core/app/Time.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "online/iap/IAPManager.h"
#include "online/server/ServerManager.h"
#include "screens/backyard/WorkPanel.h"
#include "screens/bag/BagListItem.h"
#include "screens/bag/BagPanel.h"
#include "screens/carving/MakeWoodenPanel.h"
#include "screens/carving/UnLockWoodenItem.h"
#include "screens/common/NewRewardPanel.h"
#include "screens/common/WatchAdPanel.h"
#include "screens/frontyard/OutSidePanel.h"
#include "screens/house/MainPanel.h"
#include "screens/resbar/ResToolPanel.h"
#include "screens/story/StoryPanel.h"
#include "screens/mail/MailDetailPanel.h"
#include "screens/mail/MailItems.h"
#include "screens/mail/MailPanel.h"
#include "screens/iap/IAPPanel.h"
#include "screens/iap/IapItem.h"
#include "screens/settings/LanguagePanel.h"
#include "screens/settings/SettingPanel.h"
#include "online/iap/SelectPayTypePanel.h"
#include "online/realname/AuthenticationPanel.h"
#include "online/realname/RealNameRules.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/LanguageType.h"
#include "core/tables/DocModel.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/models/IAPModel.h"
#include "server/storage/SqliteStorage.h"

namespace roadtest {

namespace {

// SetUp hands this pair to two readers, the server's settings and the host's json file. Both take
// it from here, so the two sides cannot drift apart.
constexpr const char* kStoreKey = "the store key of the whole game";
constexpr const char* kProviderKey = "the provider key of the whole game";
// Far more orders than a full album takes with the shipped tables; past it
// the game has lost a story for good.
constexpr int kMaxOrders = 400;
// The time-skip of the bag.
constexpr int kTimeSkip = 40001;
// The shop's wood for money, and the settings' title.
constexpr int kWoodProduct = 1001;
// The product OrderFromTheHouse buys when wood runs low. It is bought once per order with no
// retry, so a single purchase has to cover at least the cheapest carving.
constexpr int kWoodShed = 1003;
// A new player's wood.
constexpr int kNewPlayerWoodConst = 1019;
// Below this the next carving may cost more than the player has.
constexpr int kEnoughWood = 200;
constexpr int kLanguageQuestionDoc = 851;  // the language change's question

// A null object counts as inactive, so the result can be used without a check of the object first.
bool Active(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

}  // namespace

// The base fixture already leaves a server running, so it is stopped before the settings change
// and started again with them. The order matters: the keys and switches have to be in settings_
// before StartServer.
void WholeGame::SetUp() {
    RoadTest::SetUp();
    // The purchases are checked with keys the desktop host shares with the server.
    StopServer();
    settings_.payments.storeKey = kStoreKey;
    settings_.payments.providerKey = kProviderKey;
    // The operator opens the shop on this channel.
    for (auto& [name, value] : settings_.switches) {
        // Only switches already in the table are turned on; a name that is missing from it is not
        // added.
        if (name == "iap" || name == "iap_android") value = "1";
    }
    settings_.port = port_;
    StartServer();
    // An ofstream does not create folders, and a failed open would pass silently here. Folders
    // that exist already are no error.
    std::filesystem::create_directories(dir_ / userFolder_);
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    std::ofstream(dir_ / userFolder_ / "desktop-host.json")
        << nlohmann::json{{"storeKey", kStoreKey}, {"providerKey", kProviderKey}}.dump();
}

// Each boot puts the client at the wall clock plus the current lead: with a lead of 3600 it starts
// one hour ahead. ComeBackLater therefore raises the lead before it boots.
void WholeGame::BeforeBoot(engine::Application& app) {
    // The device's clock has moved on as the server's has: the saves are
    // stamped with it, and the server takes no save older than the slot's last.
    app.manualClock()->SetUtcNow(std::chrono::system_clock::now() + std::chrono::seconds(serverClockAhead_.load()));
}

// The purchase manager is reached through static calls and outlives a single test, so it is reset
// before the base fixture takes the rest down.
void WholeGame::TearDown() {
    IAPManager::ResetForTests();
    RoadTest::TearDown();
}

// Whole seconds of the real clock, without the lead. Code that needs the server's time adds
// serverClockAhead_ itself.
std::int64_t WholeGame::Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string WholeGame::LogTail(std::size_t lines) const {
    const auto texts = log_.Texts();
    std::string tail;
    // The comparison guards an unsigned subtraction: with 10 texts and 40 lines asked for, 10 - 40
    // would wrap to a huge index, so the loop starts at 0 instead. Each text is cut to 240
    // characters to keep failure messages readable.
    for (std::size_t i = texts.size() > lines ? texts.size() - lines : 0; i < texts.size(); ++i) tail += "\n  " + texts[i].substr(0, 240);
    return tail;
}

// A missing player gives -1, which keeps it apart from a player who has no wood left.
int WholeGame::ServerWood() {
    const auto player = ServerPlayer();
    return player ? player->wood : -1;
}

std::int64_t WholeGame::SendSystemMail(const std::string& title, int wood, std::vector<server::ItemRecord> items) {
    // As the operator's command does: straight into the server's database.
    server::SqliteStorage storage(settings_.databasePath, "NORMAL");
    server::NewSystemMail mail;
    mail.title = {title, title + " 简", title + " 繁"};
    mail.content = {title + " body", title + " 正文", title + " 內文"};
    mail.wood = wood;
    mail.items = std::move(items);
    // Stamped in the server's time, which may run far ahead of the wall clock by now. The 30 days
    // of validity (2,592,000 seconds) count from there; counted from the wall clock, a long enough
    // lead would make the mail expired on arrival.
    mail.createdAt = Now() + serverClockAhead_.load();
    mail.validUntil = mail.createdAt + 86400 * 30;
    return storage.CreateSystemMail(mail, {uid_}).id;
}

// ---- Between the screens ----

void WholeGame::ClearThePopUps() {
    // One pop-up can follow another after a pause, so a single empty look proves little. It takes
    // three in a row, half a second apart, and each pop-up found sets the count back to zero. The
    // guard ends the loop after 200 looks in any case.
    for (int quiet = 0, guard = 0; quiet < 3 && guard < 200; ++guard) {
        if (MessageBox::IsShow()) {
            // Boxes stand above every screen: first.
            quiet = 0;
            std::printf("[ whole ] box: %s\n", BoxText().c_str());
            ASSERT_NO_FATAL_FAILURE(PressBoxOk());
            ASSERT_TRUE(Settle());
        } else if (auto* reward = dynamic_cast<NewRewardPanel*>(Shown("NewRewardPanel"))) {
            quiet = 0;
            StepSeconds(1.0);
            ASSERT_NO_FATAL_FAILURE(TapUi(reward->closeBtn->gameObject()));
            StepSeconds(0.5);
        } else if (auto* offer = dynamic_cast<WatchAdPanel*>(Shown("WatchAdPanel"))) {
            // The repeated story's wood, taken with a plain tap.
            quiet = 0;
            StepSeconds(0.5);
            ASSERT_NO_FATAL_FAILURE(TapUi(offer->watchAdBtn->gameObject()));
            ASSERT_TRUE(Settle());
        } else {
            ++quiet;
            StepSeconds(0.5);
        }
    }
}

// Works from the house, the front yard or the backyard, and does no harm when the player is
// already inside, so steps call it freely. From another screen it taps nothing and the wait for
// MainPanel decides. Pop-ups go first because they would cover the buttons.
void WholeGame::EnterTheHouse() {
    ASSERT_NO_FATAL_FAILURE(ClearThePopUps());
    if (Shown("MainPanel")) {
        // Already in.
    } else if (auto* yard = dynamic_cast<OutSidePanel*>(Shown("OutSidePanel"))) {
        // The yard can be up before its button is active, and a tap made that early would be lost.
        ASSERT_TRUE(Pump([yard] { return yard->mainBtn && Active(yard->mainBtn->gameObject()); }));
        ASSERT_NO_FATAL_FAILURE(TapUi(yard->mainBtn->gameObject()));
    } else if (auto* backyard = dynamic_cast<WorkPanel*>(Shown("WorkPanel"))) {
        ASSERT_NO_FATAL_FAILURE(TapUi(backyard->backBtn->gameObject()));
    }
    ASSERT_TRUE(Pump([] { return Shown("MainPanel") != nullptr; })) << "not in the house: " << Level1Stack();
    // A cut-scene of a special day plays first; the house takes taps after it.
    ASSERT_TRUE(Pump([] {
        // Panel and manager are looked up on each pass instead of being captured, so the check
        // does not depend on objects that may be replaced while it waits. A set _PDGameobject
        // means the cut-scene is still there.
        auto* house = dynamic_cast<MainPanel*>(Shown("MainPanel"));
        GameManager* game = GameManager::Instance();
        return house && game && !house->_PDGameobject;
    })) << "the house's cut-scene never ended: " << GameManager::Instance()->SpecialEvent;
    StepSeconds(1.0);
}

// ---- The gift mail and the tutorial's last step ----

void WholeGame::ClaimSystemMail(std::int64_t id) {
    // The mailbox in the house: a tap on it asks the server for the mails and
    // opens the first unread one, or the mailbox's list.
    KEventSystem::SendEvent(GameSystemEvents::SceneButtonClick, engine::Payload{NPCType::MailSystem});
    ASSERT_TRUE(Pump([] { return Shown("MailDetailPanel") != nullptr || Shown("MailPanel") != nullptr; }))
        << "the mailbox did not open: " << Level1Stack() << ", special '" << GameManager::Instance()->SpecialEvent
        << "'" << LogTail(40);
    StepSeconds(0.5);
    // A detail that opened by itself is taken to be the wanted mail, without comparing ids. The
    // mail passed in therefore has to be the first unread one, which holds when it was sent just
    // before and the others have been read.
    if (!Shown("MailDetailPanel")) {
        auto* box = dynamic_cast<MailPanel*>(Shown("MailPanel"));
        ASSERT_NO_FATAL_FAILURE(TapUi(box->systemBtn->gameObject()));
        StepSeconds(0.5);
        int index = -1;
        for (std::size_t i = 0; i < box->systemMails.size(); ++i) {
            if (box->systemMails[i] && box->systemMails[i]->id == id) index = static_cast<int>(i);
        }
        ASSERT_GE(index, 0) << "mail " << id << " is not in the mailbox";
        // The list gives a cell only for rows on show, so the row is scrolled to first and the
        // list gets a few frames to draw it.
        box->systemMailList->MoveToItemIndex(index);
        StepSeconds(0.3);
        auto* cell = dynamic_cast<SystemMailItem*>(box->systemMailList->ShownCellByItemIndex(index));
        ASSERT_TRUE(cell);
        ASSERT_NO_FATAL_FAILURE(TapUi(cell->itemRoot->gameObject()));
        ASSERT_TRUE(Pump([] { return Shown("MailDetailPanel") != nullptr; })) << "mail " << id << " did not open";
        StepSeconds(0.5);
    }
    auto* detail = dynamic_cast<MailDetailPanel*>(Shown("MailDetailPanel"));
    ASSERT_TRUE(detail && detail->confirmMailBtn);
    ASSERT_NO_FATAL_FAILURE(TapUi(detail->confirmMailBtn->gameObject()));
    ASSERT_TRUE(Pump([] { return Shown("MailDetailPanel") == nullptr; })) << "mail " << id << " stays open";
    ASSERT_TRUE(Settle());
}

void WholeGame::ClaimTheGiftMail() {
    ASSERT_NO_FATAL_FAILURE(EnterTheHouse());
    // Read after EnterTheHouse, since clearing the pop-ups there can take an offer that adds wood.
    // Read earlier, that wood would be counted as part of the gift: a balance of 50 has to become
    // exactly 250.
    const int wood = ServerWood();
    const std::int64_t id = SendSystemMail("Gift", 200, {{kTimeSkip, 2}});
    // The mailbox in the house: a tap on it asks the server for the mails
    // and opens the first unread one.
    ASSERT_NO_FATAL_FAILURE(ClaimSystemMail(id));
    EXPECT_EQ(wood + 200, ServerWood()) << "the gift's wood";
    EXPECT_EQ(ServerWood(), ResourcesSystem::Existing()->Wooden);
    // At least one row, not exactly one, so earlier claims by the same player do not break the
    // check.
    EXPECT_LE(1, LedgerRows("readMail")) << "the claim in the ledger";
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game->_SystemMail);
    const auto mail = std::find_if(game->_SystemMail->mailList.begin(), game->_SystemMail->mailList.end(),
                                   [id](const SystemMailDetail& m) { return m.id == id; });
    ASSERT_NE(mail, game->_SystemMail->mailList.end());
    EXPECT_EQ(1, mail->state) << "claimed";
    // Back into the house from wherever the mail left the player.
    if (Shown("MailPanel")) UIMgr::HidePanel("MailPanel");
    ASSERT_NO_FATAL_FAILURE(EnterTheHouse());
}

void WholeGame::FirstUseOfAnItem() {
    GameManager* game = GameManager::Instance();
    // The guide for tutorial 7 is due only while 7 is open and 5 and 6 are done. Checking that
    // here makes a wrong starting point fail at once instead of as a missing spotlight later.
    ASSERT_FALSE(game->HasTutorialed(7));
    ASSERT_TRUE(game->HasTutorialed(5) && game->HasTutorialed(6));
    // An order sets the old man to work; the way out to the front yard and
    // back in is the entry into the house that starts the step.
    ASSERT_NO_FATAL_FAILURE(OrderFromTheHouse(1));
    // Back from the carving screen the house may already count as entered
    // with the old man at work; otherwise the way out and in again does.
    StepSeconds(1.0);
    // The guide reports step 6 while the tutorial it completes has id 7, so the two numbers differ
    // by one throughout this method. It reports -1 when no step is running.
    if (GuideStepRunning() != 6) {
        auto* house = dynamic_cast<MainPanel*>(Shown("MainPanel"));
        ASSERT_TRUE(house);
        ASSERT_NO_FATAL_FAILURE(TapUi(house->outSideBtn->gameObject()));
        // Waiting for MainPanel to be gone matters as much as waiting for the yard: EnterTheHouse
        // taps nothing while MainPanel still shows, and then there would be no new entry to start
        // the guide.
        ASSERT_TRUE(Pump([] { return Shown("OutSidePanel") != nullptr && Shown("MainPanel") == nullptr; }));
        StepSeconds(1.0);
        ASSERT_NO_FATAL_FAILURE(EnterTheHouse());
    }
    ASSERT_TRUE(Pump([] { return GuideStepRunning() == 6; })) << "no guide on entering the house while the old man works";
    ASSERT_TRUE(WaitSpotlight(6, 0)) << "no spotlight on the bag button";
    auto* bar = dynamic_cast<ResToolPanel*>(Shown("ResToolPanel"));
    ASSERT_TRUE(bar);
    ASSERT_NO_FATAL_FAILURE(TapUi(bar->bagBtn->gameObject()));
    ASSERT_TRUE(Pump([] { return Shown("BagPanel") != nullptr; })) << "the bag did not open";
    ASSERT_TRUE(WaitSpotlight(6, 1)) << "no spotlight on an item";
    // The guide picks the item, not the test. What follows relies on it being the time-skip, two
    // of which ClaimTheGiftMail put in the bag.
    ASSERT_NO_FATAL_FAILURE(TapSpotlight());
    ASSERT_TRUE(WaitSpotlight(6, 2)) << "no spotlight on the use button";
    auto* bag = dynamic_cast<BagPanel*>(Shown("BagPanel"));
    ASSERT_TRUE(bag && bag->useBtn);
    ASSERT_NO_FATAL_FAILURE(TapUi(bag->useBtn->gameObject()));
    ExpectTutorialDone(7);
    EXPECT_EQ(-1, GuideStepRunning());
    // The time-skip asks first, then brings the Tarrow home and restarts.
    ASSERT_TRUE(Pump([] { return MessageBox::IsShow(); })) << "the use did not ask";
    // Kept only for its address. The restart is noticed when UIRoot::Instance() is neither null
    // nor this one.
    const UIRoot* first = UIRoot::Instance();
    // The restart reads the server's clock again: it stands where the
    // device's does, as on a phone (the frames ran faster than the wall clock).
    const auto lead = std::chrono::duration_cast<std::chrono::seconds>(app_->clock().UtcNow() - std::chrono::system_clock::now()).count() -
                      serverClockAhead_.load();
    // Example: the client is 100 seconds past the wall clock and the server 70, so lead is 30 and
    // the server moves up by 31 to 101. The extra second covers the fraction lost in whole
    // seconds. A lead of zero or less changes nothing, so the server's clock is not put back.
    if (lead > 0) serverClockAhead_ += lead + 1;
    ASSERT_NO_FATAL_FAILURE(PressBoxOk());
    ASSERT_TRUE(Pump([first] { return UIRoot::Instance() && UIRoot::Instance() != first; })) << "no restart after the item";
    ASSERT_TRUE(WaitStarted());
    ASSERT_TRUE(Pump([] { return GameManager::Instance() && GameManager::Instance()->GameInitOver; }));
    ASSERT_TRUE(Settle());
    // The pointer from the top of the method belongs to the game before the restart.
    game = GameManager::Instance();
    // The skip ends the carving itself, so the old man is already listening and no waiting time
    // has to pass.
    EXPECT_EQ(static_cast<int>(OldManStateType::Listening), game->GameInfo->OMState) << "the visitor is in";
    EXPECT_LE(1, LedgerRows("useItem")) << "the item's use in the ledger";
    for (int id = 1; id <= 7; ++id) EXPECT_TRUE(game->HasTutorialed(id)) << "tutorial " << id;
}

// ---- The carving cycle ----

void WholeGame::OrderFromTheHouse(int season) {
    // Places one carving order and leaves the old man at work with a story drawn. He has to be
    // idle beforehand, so the previous story must have been played to its end.
    ASSERT_NO_FATAL_FAILURE(EnterTheHouse());
    // A player who carves this much pays for wood now and then.
    if (ResourcesSystem::Existing()->Wooden < kEnoughWood) {
        ASSERT_NO_FATAL_FAILURE(PayThroughTheHost(kWoodShed));
    }
    // Buying wood goes through the shop and its pop-ups, so the way back into the house is made
    // sure of again before the carving button is tapped.
    ASSERT_NO_FATAL_FAILURE(EnterTheHouse());
    GameManager* game = GameManager::Instance();
    ASSERT_EQ(static_cast<int>(OldManStateType::Idle), game->GameInfo->OMState);
    auto* house = dynamic_cast<MainPanel*>(Shown("MainPanel"));
    ASSERT_TRUE(house);
    ASSERT_NO_FATAL_FAILURE(TapUi(house->makeBtn->gameObject()));
    ASSERT_TRUE(Pump([] { return Shown("MakeWoodenPanel") != nullptr; }))
        << "no carving screen: box '" << BoxText() << "', screens " << Level1Stack() << ", offer "
        << (Shown("WatchAdPanel") != nullptr) << ", reward " << (Shown("NewRewardPanel") != nullptr);
    StepSeconds(0.5);
    auto* carving = dynamic_cast<MakeWoodenPanel*>(Shown("MakeWoodenPanel"));
    ASSERT_TRUE(carving);
    if (season == 2) {
        ASSERT_TRUE(carving->season2Btn && Active(carving->season2Btn->gameObject())) << "no second season's tab";
        ASSERT_NO_FATAL_FAILURE(TapUi(carving->season2Btn->gameObject()));
        StepSeconds(0.3);
        ASSERT_EQ(2, carving->_CurrentSeason) << "the second season did not open";
    }
    // Each season has its own level and its own lists of blanks and scents, so all of them have to
    // be picked by the same season.
    const int level = season == 2 ? game->GameInfo->Level2 : game->GameInfo->Level;
    const int wood = ResourcesSystem::Existing()->Wooden;
    // A blank by turns (their types bring their own stories) that the wood
    // covers, and the scent of the player's own level where there is one.
    const auto& blanks = season == 2 ? carving->mData->woodList2 : carving->mData->woodList;
    const auto& scents = season == 2 ? carving->mData->perfumeList2 : carving->mData->perfumeList;
    ASSERT_FALSE(blanks.empty() || scents.empty()) << "nothing to carve in season " << season << " at level " << level;
    // The last scent is the fallback when none has the player's level: with scents of levels 1, 2
    // and 3 and a player at level 5, index 2 stays chosen.
    int scent = static_cast<int>(scents.size()) - 1;
    for (std::size_t i = 0; i < scents.size(); ++i) {
        if (scents[i].level == level) scent = static_cast<int>(i);
    }
    // The running count of orders walks through the blanks: with 4 blanks, order count 6 takes
    // index 2 and the next takes 3.
    int blank = orders_ % static_cast<int>(blanks.size());
    // Captures scent by reference, so after the fallback below changes it the same lambda prices
    // the new pair. A capture by value would keep adding the old scent's price.
    const auto priceOf = [&](int b) { return blanks[static_cast<std::size_t>(b)].price + scents[static_cast<std::size_t>(scent)].price; };
    if (priceOf(blank) > wood) {
        // The cheapest there is.
        const auto cheapest = [](const std::vector<WoodCarving>& rows) {
            // Dereferencing nothing is ruled out by the check that both lists have entries; on
            // equal prices the first row wins.
            return static_cast<int>(std::min_element(rows.begin(), rows.end(), [](const WoodCarving& a, const WoodCarving& b) {
                                        return a.price < b.price;
                                    }) - rows.begin());
        };
        blank = cheapest(blanks);
        scent = cheapest(scents);
    }
    ASSERT_LE(priceOf(blank), wood) << "the wood (" << wood << ") covers no carving of season " << season;

    // Blanks and scents share the one list, so the slot is tapped first to fill it with its own
    // choices. An ASSERT inside a lambda leaves only the lambda, which is why both calls are
    // wrapped in ASSERT_NO_FATAL_FAILURE.
    const auto pick = [&](engine::Button* slot, int index) {
        ASSERT_NO_FATAL_FAILURE(TapUi(slot->gameObject()));
        StepSeconds(0.4);
        if (!carving->woodenList->ShownCellByItemIndex(index)) {
            // Further down the list: scrolled to, as a player's swipe would.
            carving->woodenList->MoveToItemIndex(index);
            StepSeconds(0.3);
        }
        auto* cell = dynamic_cast<UnLockWoodenItem*>(carving->woodenList->ShownCellByItemIndex(index));
        ASSERT_TRUE(cell) << "cell " << index << " is not shown";
        ASSERT_NO_FATAL_FAILURE(TapUi(cell->gameObject()));
        StepSeconds(0.4);
    };
    ASSERT_NO_FATAL_FAILURE(pick(carving->embryoBtn.Get(), blank));
    ASSERT_NO_FATAL_FAILURE(pick(carving->perfumeBtn.Get(), scent));
    ASSERT_TRUE(carving->wood && carving->perfume);
    // The price comes from the screen and not from priceOf, so the later check compares what the
    // player was shown with what the server took.
    const int price = carving->Price();
    // Taken right before the tap, so the difference afterwards is the price alone.
    const int serverWood = ServerWood();
    ASSERT_NO_FATAL_FAILURE(TapUi(carving->makeBtn->gameObject()));
    ASSERT_TRUE(Pump([game] { return game->GameInfo->OMState == static_cast<int>(OldManStateType::Work); }))
        << "order " << orders_ << " did not go through: box '" << BoxText() << "'" << ServerRefusals();
    ASSERT_TRUE(Settle());
    // Counted only once the order has gone through. The count picks the next blank and is held
    // against kMaxOrders.
    ++orders_;
    EXPECT_EQ(serverWood - price, ServerWood()) << "the server charged order " << orders_;
    EXPECT_EQ(ServerWood(), ResourcesSystem::Existing()->Wooden);
    // The visitor's story is drawn with the order, long before he is heard, so a mix-up of seasons
    // shows here already.
    EXPECT_EQ(season, StoryModel::GetSeasonByStoryId(game->GameInfo->RandomStoryId)) << "the season's visitor";
    ASSERT_TRUE(Pump([] { return Shown("MakeWoodenPanel") == nullptr; })) << "the carving screen stays";
    StepSeconds(3.5);
    ASSERT_NO_FATAL_FAILURE(ClearThePopUps());
}

void WholeGame::PlayTheStoryToAnEnding() {
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game && game->GameInfo);
    // Noted at the start because the id is back at -1 once the story has ended.
    const int storyId = game->GameInfo->RandomStoryId;
    ASSERT_GT(storyId, 0);
    // Asked before the story plays: its ending puts it in the album, and every story would then
    // look like a repeat.
    const bool heardBefore = game->HasCollected(storyId);
    ASSERT_NO_FATAL_FAILURE(ClearThePopUps());
    if (!Shown("StoryPanel") && !Shown("MainPanel")) {
        // Into the house, where the visitor waits.
        auto* yard = dynamic_cast<OutSidePanel*>(Shown("OutSidePanel"));
        ASSERT_TRUE(yard) << "neither the house nor the front yard is up: " << Level1Stack();
        ASSERT_TRUE(Pump([yard] { return yard->mainBtn && Active(yard->mainBtn->gameObject()); }));
        ASSERT_NO_FATAL_FAILURE(TapUi(yard->mainBtn->gameObject()));
    }
    // A wait that runs out is no failure here, only the sign that the story did not open by
    // itself.
    if (!Pump([] { return Shown("StoryPanel") != nullptr; })) {
        // The house shows the visitor; his story opens at the tap on him.
        auto* house = dynamic_cast<MainPanel*>(Shown("MainPanel"));
        ASSERT_TRUE(house);
        // The handler is called directly instead of tapping the visitor; the wait after it then
        // has to succeed.
        house->OnStoryBtnClick();
    }
    ASSERT_TRUE(Pump([] { return Shown("StoryPanel") != nullptr; })) << "story " << storyId << " did not open";

    // Each pass does one thing: answer, move on, fail at a box, or let one frame go by. The panel
    // is looked up anew each time because the story closes it when it ends. The guard counts taps
    // as well as frames.
    for (int guard = 0; guard < 40000 && Shown("StoryPanel"); ++guard) {
        auto* story = dynamic_cast<StoryPanel*>(Shown("StoryPanel"));
        // A selection of -1 means the question is still open. Without that test a dialog still on
        // show after the tap would be answered a second time.
        if (story->OptionDialog && Active(story->OptionDialog.Get()) && story->selection == -1 &&
            !story->PlayerSelection.empty()) {
            // The answers by turns, so that both endings' letters come.
            const std::size_t answer = static_cast<std::size_t>(choice_++) % story->PlayerSelection.size();
            // The counter carries on from story to story: at 5, with two answers, it taps index 1,
            // and the next such question gets index 0.
            ASSERT_NO_FATAL_FAILURE(TapUi(story->PlayerSelection[answer]->gameObject()));
            continue;
        }
        // The continue mark only tells that the story is waiting; the tap goes to EmptyButton.
        if (story->continueBtn && story->continueBtn->activeSelf()) {
            ASSERT_NO_FATAL_FAILURE(TapUi(story->EmptyButton->gameObject()));
            continue;
        }
        // The loop presses no boxes, so a box would hold the story until the guard ran out.
        // Failing at once keeps the box's text and the server's refusals in the message.
        if (MessageBox::IsShow()) {
            FAIL() << "story " << storyId << " stopped at the box '" << BoxText() << "'" << ServerRefusals();
        }
        app_->StepFrames(1);
    }
    if (auto* stuck = dynamic_cast<StoryPanel*>(Shown("StoryPanel"))) {
        FAIL() << "story " << storyId << " never ended: node " << stuck->CurNode.ID << ", over " << stuck->IsOver
               << ", box '" << BoxText() << "'";
    }
    ASSERT_TRUE(Settle());
    ++stories_;
    if (heardBefore) ++repeats_;
    EXPECT_TRUE(game->HasCollected(storyId)) << "story " << storyId << " is not in the album";
    // No visitor and an idle old man are what the next order needs: OrderFromTheHouse refuses to
    // start from another state.
    EXPECT_EQ(-1, game->GameInfo->RandomStoryId);
    EXPECT_EQ(static_cast<int>(OldManStateType::Idle), game->GameInfo->OMState);
    std::printf("[ whole ] order %d: story %d%s, levels %d/%d, wood %d, album %zu\n", orders_, storyId,
                heardBefore ? " again" : "", game->GameInfo->Level, game->GameInfo->Level2, ResourcesSystem::Existing()->Wooden,
                game->GetCollect().size());
}

// Takes the rewards and offers a story leaves behind and lets their requests finish, so the next
// order's wood check starts from a balance at rest.
void WholeGame::AfterTheStory() {
    ASSERT_NO_FATAL_FAILURE(ClearThePopUps());
    ASSERT_TRUE(Settle());
}

void WholeGame::FillBothAlbums() {
    GameManager* game = GameManager::Instance();
    // Asks the live manager each time, because coming back after a carving may have replaced the
    // one held before.
    const auto full = [] {
        GameManager* live = GameManager::Instance();
        return live && live->IsAllCollected(1) && live->IsAllCollected(2);
    };
    while (!full()) {
        ASSERT_LT(orders_, kMaxOrders) << "the album is still not full";
        game = GameManager::Instance();
        // The first season is filled completely before the second is touched, since the second is
        // expected to be unlocked only by then.
        const int season = game->IsAllCollected(1) ? 2 : 1;
        if (season == 2) {
            ASSERT_TRUE(game->CheckSeason2()) << "the first season's album is full and the second is still locked";
            ASSERT_GT(game->GameInfo->Level2, 0) << "the second season was never opened";
        }
        // The four calls have to stay in this order: the order draws the story, the return lets
        // the visitor in, the story makes the old man idle again, and the last call clears what it
        // left.
        ASSERT_NO_FATAL_FAILURE(OrderFromTheHouse(season));
        ASSERT_NO_FATAL_FAILURE(ComeBackAfterTheCarving());
        ASSERT_NO_FATAL_FAILURE(PlayTheStoryToAnEnding());
        ASSERT_NO_FATAL_FAILURE(AfterTheStory());
    }
    std::printf("[ whole ] both albums full after %d orders (%d stories heard again, %d payments)\n", orders_, repeats_, payments_);
}

// ---- The rest of the game ----

std::string WholeGame::ServerSlot(int slot) {
    // A connection of its own, opened for each call on the file the server is using, so the answer
    // is what has been stored and not what the client believes.
    server::SqliteStorage storage(settings_.databasePath, "NORMAL");
    return storage.LoadSlot(uid_, slot);
}

// Stands for closing the game and starting it again later. The clock moves between Shutdown and
// BootGame: no running client sees the jump, and the new one reads the raised lead as it boots.
void WholeGame::ComeBackLater(std::int64_t seconds) {
    Shutdown();
    // Frames run faster than the wall clock, so the session's own playing time is added to the
    // absence. After 500 played seconds, coming back in 60 moves the lead by 560; with 60 alone
    // the client could start before its own last save.
    serverClockAhead_ += seconds + static_cast<std::int64_t>(engine::Time::RealtimeSinceStartup());
    BootGame();
    ASSERT_TRUE(WaitStarted()) << "the returning player did not get in";
    EXPECT_EQ(uid_, ServerManager::Instance()->UID);
    ASSERT_TRUE(Pump([] { return GameManager::Instance() && GameManager::Instance()->GameInitOver; }));
    ASSERT_TRUE(Settle());
    StepSeconds(1.0);
}

void WholeGame::ClaimLettersAndMails() {
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game->_VisitorMail);
    ASSERT_FALSE(game->_VisitorMail->mails.empty()) << "the stories' endings sent no letter";
    // The last letters are still on their way: the player comes back once all are due.
    std::int64_t latest = 0;
    for (const VisitorMailDetail& letter : game->_VisitorMail->mails) latest = std::max(latest, letter.validTime);
    // Five seconds past the last letter: due at 10,000 with the game at 9,400, the wait is 605.
    // When all are due already the value may be negative and no restart is made.
    const std::int64_t wait = latest - game->GetCurrentTime() + 5;
    if (wait > 0) {
        ASSERT_NO_FATAL_FAILURE(ComeBackLater(wait));
    }
    // Coming back later builds a new manager, so the old pointer is no use from here on.
    game = GameManager::Instance();
    ASSERT_NO_FATAL_FAILURE(EnterTheHouse());

    // An operator's mail without a gift, then the mailbox opens on it.
    const std::int64_t news = SendSystemMail("News", 0, {});
    // Claiming it leaves no system mail unread, and the next opening relies on that: with one
    // unread, its detail would show and the wait for the list would fail.
    ASSERT_NO_FATAL_FAILURE(ClaimSystemMail(news));
    if (Shown("MailPanel")) UIMgr::HidePanel("MailPanel");
    StepSeconds(0.5);

    // The mailbox again: nothing unread, the list of letters.
    KEventSystem::SendEvent(GameSystemEvents::SceneButtonClick, engine::Payload{NPCType::MailSystem});
    ASSERT_TRUE(Pump([] { return Shown("MailPanel") != nullptr; })) << "the mailbox did not open: " << Level1Stack();
    StepSeconds(1.0);
    auto* box = dynamic_cast<MailPanel*>(Shown("MailPanel"));
    ASSERT_TRUE(box);
    if (box->CurTable != 0) {
        // Back on the letters' tab.
        ASSERT_NO_FATAL_FAILURE(TapUi(box->visitorBtn->gameObject()));
        StepSeconds(0.5);
    }
    ASSERT_EQ(0, box->CurTable);
    int opened = 0;
    // The list is drawn again after each letter: the next sealed one is looked for afresh.
    const auto nextSealed = [box] {
        // Gives the first sealed letter, status 0, or -1 when none is left. Empty entries are
        // passed over.
        for (std::size_t i = 0; i < box->visitorMails.size(); ++i) {
            if (box->visitorMails[i] && box->visitorMails[i]->status == 0) return static_cast<int>(i);
        }
        return -1;
    };
    // The guard stops the loop at 200 letters, so one that keeps status 0 after being opened
    // cannot hold it for good.
    for (int index = nextSealed(), guard = 0; index >= 0 && guard < 200; index = nextSealed(), ++guard) {
        // Kept for the messages, since the index may stand for another letter once the list has
        // been redrawn.
        const int letterId = box->visitorMails[static_cast<std::size_t>(index)]->id;
        if (!box->visitorMailList->ShownCellByItemIndex(index)) {
            box->visitorMailList->MoveToItemIndex(index);
            StepSeconds(1.0);
        }
        auto* cell = dynamic_cast<VisitorMailItem*>(box->visitorMailList->ShownCellByItemIndex(index));
        ASSERT_TRUE(cell) << "letter " << letterId << " is not shown";
        ASSERT_NO_FATAL_FAILURE(TapUi(cell->gameObject()));
        // The letter has to lift first; the button for tearing it open is expected only after
        // that.
        StepSeconds(1.7);
        // Torn open (the advertisement's way is the mail screens' own test).
        ASSERT_TRUE(box->destroyBtn && Active(box->destroyBtn->gameObject()))
            << "letter " << letterId << " did not lift: opening view " << Active(box->chooseMail->gameObject()) << LogTail(10);
        ASSERT_NO_FATAL_FAILURE(TapUi(box->destroyBtn->gameObject()));
        ASSERT_TRUE(Pump([] { return Shown("MailDetailPanel") != nullptr; })) << "letter " << letterId << " did not open";
        StepSeconds(0.5);
        auto* detail = dynamic_cast<MailDetailPanel*>(Shown("MailDetailPanel"));
        ASSERT_NO_FATAL_FAILURE(TapUi(detail->closeBtn->gameObject()));
        ASSERT_TRUE(Pump([] { return Shown("MailDetailPanel") == nullptr; }));
        StepSeconds(0.5);
        ++opened;
    }
    ASSERT_TRUE(Settle());
    std::printf("[ whole ] %d letters opened of %zu\n", opened, game->_VisitorMail->mails.size());
    EXPECT_GT(opened, 0);
    for (const VisitorMailDetail& letter : game->GetVisitorMail()) EXPECT_NE(0, letter.status) << "letter " << letter.id;
    // The save reaches the server some time after the taps, so the slot is read until no letter in
    // its text has status 0. An empty slot has no such text either and is therefore ruled out
    // separately.
    EXPECT_TRUE(Pump([this] {
        const std::string letters = ServerSlot(8);
        return letters.find("\"status\":0") == std::string::npos && !letters.empty();
    })) << "the opened letters on the server: " << ServerSlot(8);
    for (const SystemMailDetail& mail : game->_SystemMail->mailList) EXPECT_EQ(1, mail.state) << "mail " << mail.id;
    EXPECT_TRUE(std::any_of(game->_SystemMail->mailList.begin(), game->_SystemMail->mailList.end(),
                            [news](const SystemMailDetail& mail) { return mail.id == news; }))
        << "the news is in the client's list";
    // One tap may leave the panel up, in which case a second follows.
    ASSERT_NO_FATAL_FAILURE(TapUi(box->closeBtn->gameObject()));
    StepSeconds(0.5);
    if (Shown("MailPanel")) {
        ASSERT_NO_FATAL_FAILURE(TapUi(box->closeBtn->gameObject()));
    }
    ASSERT_NO_FATAL_FAILURE(EnterTheHouse());
}

// Returns the product's cell, or null when the bar, the shop or the product is not found. The
// fatal ASSERT macros need a void function, so the caller has to check the result. The cell
// belongs to the list and is meant for use before the list scrolls again.
IapItem* WholeGame::OpenTheShopAt(int innerId) {
    auto* bar = dynamic_cast<ResToolPanel*>(Shown("ResToolPanel"));
    EXPECT_TRUE(bar);
    if (!bar) return nullptr;
    TapUi(bar->storeBtn->gameObject());
    if (!Pump([] { return Shown("IAPPanel") != nullptr; })) return nullptr;
    StepSeconds(0.5);
    auto* shop = dynamic_cast<IAPPanel*>(Shown("IAPPanel"));
    // What is on show is searched before each scroll, so a product on the first page is found
    // without moving the list.
    for (int index = 0; index < 16; ++index) {
        for (engine::ListCell* cell : shop->iAPList->ShownCells()) {
            auto* item = dynamic_cast<IapItem*>(cell);
            if (item && item->iapItem.innerId == innerId) return item;
        }
        shop->iAPList->MoveToItemIndex(index);
        StepSeconds(0.2);
    }
    return nullptr;
}

void WholeGame::PayThroughTheHost(int innerId) {
    ASSERT_NO_FATAL_FAILURE(EnterTheHouse());
    // The shop's buy button, the pay method, the host's sheet.
    IapItem* product = OpenTheShopAt(innerId);
    ASSERT_TRUE(product) << "the shop does not sell " << innerId;
    // Read after the house and the shop are open, so wood from pop-ups cleared on the way is not
    // taken for the purchase.
    const int before = ServerWood();
    const int asked = dialogs_->purchasesAsked;
    ASSERT_NO_FATAL_FAILURE(TapUi(product->buyBtn->gameObject()));
    ASSERT_TRUE(Pump([] { return Shown("SelectPayTypePanel") != nullptr; })) << "no pay methods";
    StepSeconds(0.5);
    auto* methods = dynamic_cast<SelectPayTypePanel*>(Shown("SelectPayTypePanel"));
    // The host's answer is laid out before the tap that brings up its sheet; afterwards would be
    // too late.
    dialogs_->purchases = {engine::host::PurchaseChoice::Buy};
    ASSERT_NO_FATAL_FAILURE(TapUi(methods->wechatPay->gameObject()));
    // The server's balance is the proof of payment. Only a rise is asked for, as the product's
    // amount is not known here; BuyInTheStoreAndThroughTheHost compares the amounts.
    ASSERT_TRUE(Pump([&] { return ServerWood() > before; })) << "the host's payment granted nothing" << ServerRefusals();
    ASSERT_TRUE(Settle());
    // The client hears of the new balance later than the server stores it, so the two are polled
    // until they meet.
    EXPECT_TRUE(Pump([this] { return ResourcesSystem::Existing()->Wooden == ServerWood(); }))
        << "the client's wood after the payment";
    // Exactly one question to the player: a payment that skipped the sheet or asked twice fails
    // here.
    EXPECT_EQ(asked + 1, dialogs_->purchasesAsked);
    ++payments_;
    ASSERT_NO_FATAL_FAILURE(ClearThePopUps());
    // The purchase may leave its panels open, and they would lie over the buttons that the next
    // step taps.
    if (Shown("SelectPayTypePanel")) UIMgr::ClosePanel("SelectPayTypePanel");
    if (Shown("IAPPanel")) UIMgr::ClosePanel("IAPPanel");
    StepSeconds(0.5);
}

void WholeGame::BuyInTheStoreAndThroughTheHost() {
    ASSERT_NO_FATAL_FAILURE(EnterTheHouse());
    ASSERT_TRUE(IAPManager::IsInitialized()) << "the store was not set up";
    const int hostBefore = ServerWood();
    ASSERT_NO_FATAL_FAILURE(PayThroughTheHost(kWoodProduct));
    // Measured instead of written down, so a change of the product table needs no change here: if
    // this way adds 600, the store's way has to add 600 too.
    const int paid = ServerWood() - hostBefore;

    // Through the store: the purchase service and the server's receipt check.
    const int storeBefore = ServerWood();
    // The shop works with the inner id, but the store's purchase call takes the product's
    // pay_addr.
    const IAP* product = IAPModel::Instance().GetIAPByInnerId(kWoodProduct);
    ASSERT_TRUE(product);
    dialogs_->purchases = {engine::host::PurchaseChoice::Buy};
    IAPManager::instance()->BuyProduct(product->pay_addr);
    ASSERT_TRUE(Pump([&] { return ServerWood() > storeBefore; })) << "the store's purchase granted nothing" << ServerRefusals();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(paid, ServerWood() - storeBefore) << "the same wood by either way";
    EXPECT_EQ(ServerWood(), ResourcesSystem::Existing()->Wooden);
    ASSERT_NO_FATAL_FAILURE(ClearThePopUps());
}

void WholeGame::ChangeTheLanguage() {
    ASSERT_NO_FATAL_FAILURE(EnterTheHouse());
    // Taken before the change and compared after the restart, so a language switch that also
    // touched the player's record would show.
    const std::string record = ServerRecord();
    auto* bar = dynamic_cast<ResToolPanel*>(Shown("ResToolPanel"));
    ASSERT_TRUE(bar);
    ASSERT_NO_FATAL_FAILURE(TapUi(bar->settingBtn->gameObject()));
    ASSERT_TRUE(Pump([] { return Shown("SettingPanel") != nullptr; }));
    StepSeconds(0.5);
    auto* settings = dynamic_cast<SettingPanel*>(Shown("SettingPanel"));
    ASSERT_NO_FATAL_FAILURE(TapUi(settings->languageBtn->gameObject()));
    StepSeconds(0.5);
    // The chooser is part of the settings panel, so it is reached through that panel and not
    // looked up as a screen.
    LanguagePanel* chooser = settings->choosePanel.Get();
    ASSERT_TRUE(chooser && Active(chooser->gameObject()));
    ASSERT_NO_FATAL_FAILURE(TapUi(chooser->language3Btn->gameObject()));
    ASSERT_NO_FATAL_FAILURE(TapUi(chooser->langOKBtn->gameObject()));
    ASSERT_TRUE(MessageBox::IsShow()) << "the change asks first";
    const UIRoot* first = UIRoot::Instance();
    ASSERT_NO_FATAL_FAILURE(PressBoxOk());
    // Checked before the restart is over: the choice has to be stored first, or the new start
    // would read the old language.
    EXPECT_EQ(static_cast<int>(LanguageType::ZH_HK), GameInnerSetting::Instance().Language());
    ASSERT_TRUE(Pump([first] { return UIRoot::Instance() && UIRoot::Instance() != first; })) << "no restart";
    ASSERT_TRUE(WaitStarted());
    ASSERT_TRUE(Pump([] { return GameManager::Instance() && GameManager::Instance()->GameInitOver; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(uid_, ServerManager::Instance()->UID);
    // One side names the language outright, the other uses the one now in force. They agree when
    // the restarted game really reads its texts in the new language.
    EXPECT_EQ(DocModel::Instance().GetDocFastById(kLanguageQuestionDoc, static_cast<int>(LanguageType::ZH_HK)),
              Doc(kLanguageQuestionDoc))
        << "the texts are the new language's";
    EXPECT_EQ(record, ServerRecord()) << "the language changes nothing of the game";
    ASSERT_NO_FATAL_FAILURE(EnterTheHouse());
}

void WholeGame::SignOutAndBackIn() {
    ASSERT_NO_FATAL_FAILURE(EnterTheHouse());
    // Album and wood are noted while signed in and compared at the very end, after both a new
    // sign-in and a new start.
    const std::string album = ServerSlot(5);
    const int wood = ServerWood();
    auto* bar = dynamic_cast<ResToolPanel*>(Shown("ResToolPanel"));
    ASSERT_TRUE(bar);
    ASSERT_NO_FATAL_FAILURE(TapUi(bar->settingBtn->gameObject()));
    ASSERT_TRUE(Pump([] { return Shown("SettingPanel") != nullptr; }));
    StepSeconds(0.5);
    auto* settings = dynamic_cast<SettingPanel*>(Shown("SettingPanel"));
    ASSERT_NO_FATAL_FAILURE(TapUi(settings->logoutBtn->gameObject()));
    ASSERT_TRUE(MessageBox::IsShow()) << "the sign-out asks first";
    ASSERT_NO_FATAL_FAILURE(PressBoxOk());
    ASSERT_TRUE(Pump([this] { return ButtonsShown(); })) << "no sign-in buttons after the sign-out";
    // The sign-in buttons alone are not enough; the login state must have left the started one
    // too.
    EXPECT_NE(UIRoot::kStarted, UIRoot::Instance()->LoginState);

    // The same guest signs in again and finds the game as it was.
    ASSERT_NO_FATAL_FAILURE(TapUi(Boot_().GuestButton->gameObject()));
    ASSERT_TRUE(WaitStarted()) << "the guest did not get in again";
    EXPECT_EQ(uid_, ServerManager::Instance()->UID) << "the guest's own game";
    ASSERT_TRUE(Pump([] { return GameManager::Instance() && GameManager::Instance()->GameInitOver; }));
    ASSERT_TRUE(Settle());

    // The next start replays that sign-in without the buttons.
    ASSERT_NO_FATAL_FAILURE(ComeBackLater(60));
    // The return went through without a tap, so the stored sign-in was used.
    EXPECT_FALSE(ButtonsShown()) << "the sign-in is replayed";
    EXPECT_EQ(wood, ServerWood());
    EXPECT_EQ(wood, ResourcesSystem::Existing()->Wooden);
    // Holds only when FillBothAlbums has run before.
    EXPECT_TRUE(GameManager::Instance()->IsAllCollected(1) && GameManager::Instance()->IsAllCollected(2));
    EXPECT_EQ(album, ServerSlot(5)) << "signing out and in changes nothing of the album";
}

namespace {

// An identity number of someone born on the day (YYYYMMDD), with its check digit.
std::string NumberBornOn(const std::string& birth) {
    // Six digits of area, eight of birth and three of sequence make 17. The birth date has to be
    // exactly eight digits, or the weights below no longer line up.
    const std::string first17 = "110105" + birth + "003";
    static constexpr int kWeights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    // For 20100101 the weighted digits add up to 71; 71 % 11 is 5, and index 5 of the check string
    // is '7'.
    for (std::size_t i = 0; i < 17; ++i) sum += (first17[i] - '0') * kWeights[i];
    // The index binds before the plus, so one character is appended. It is an X when the remainder
    // is 2, which is why the number is kept as text.
    return first17 + "10X98765432"[sum % 11];
}

constexpr std::int64_t kWednesdayNoon = 1709726400;  // 2024-03-06 12:00 UTC
constexpr std::int64_t kHour = 3600;
// These two ids give the texts for a passed check and for play time that is over. Boxes are
// compared with them through Doc, not with fixed words.
constexpr int kPassedDoc = 877;
constexpr int kPlayTimeOverDoc = 881;

}  // namespace

void WholeGame::AMinorMeetsThePlayTimeRules() {
    // The server now keeps the real-name rules, on a clock at a weekday's noon.
    Shutdown();
    // The client goes down before the server, and the rules are set while neither runs, so both
    // start afresh under them.
    StopServer();
    settings_.playTime.realNameRequired = true;
    // With no offset the curfew hours are UTC hours: noon lies outside 22 to 8, and ten hours
    // later lies inside.
    settings_.playTime.utcOffsetMinutes = 0;
    settings_.playTime.guestTrialMinutes = 60;
    settings_.playTime.minorWeekdayMinutes = 90;
    settings_.playTime.curfewStartHour = 22;
    settings_.playTime.curfewEndHour = 8;
    // Twenty years, 630,720,000 seconds, still fits an int. The clock later jumps by hours under a
    // running client, and a narrow window could refuse its request for the timestamp before the
    // play-time rule is reached.
    settings_.cipherTimestampWindowSeconds = 20 * 365 * 24 * 3600;
    // A year of idling keeps the ten-hour jump from ending the session, so the refusal comes from
    // the play-time rules.
    settings_.sessionIdleSeconds = 365 * 24 * 3600;
    settings_.port = port_;
    // Set, not added: the server's time becomes exactly that noon whatever earlier steps did. The
    // lead is negative when the wall clock is past that day.
    serverClockAhead_ = kWednesdayNoon - Now();
    StartServer();

    // A second player on a device of their own: a guest who proves to be a minor.
    userFolder_ = "minor";
    // The new user folder holds no earlier sign-in to replay, so the buttons have to appear.
    BootGame();
    ASSERT_TRUE(Pump([this] { return ButtonsShown(); })) << "no sign-in buttons for the second player";
    ASSERT_NO_FATAL_FAILURE(TapUi(Boot_().GuestButton->gameObject()));
    const auto form = [] {
        // The panel can exist while hidden, so it counts only when active. The lambda is called
        // anew for each use.
        AuthenticationPanel* panel = UIMgr::GetPanel<AuthenticationPanel>();
        return panel && Active(panel->gameObject()) ? panel : nullptr;
    };
    ASSERT_TRUE(Pump([&] { return form() != nullptr; })) << "the real-name form did not show";
    form()->idName->SetText("Han Meimei");
    // Born on 1 January 2010, the player is 14 on the day the clock shows.
    form()->idCard->SetText(NumberBornOn("20100101"));
    ASSERT_NO_FATAL_FAILURE(TapUi(form()->confirmBtn->gameObject()));
    ASSERT_TRUE(Pump([this] { return BoxText() == Doc(kPassedDoc); })) << "the check did not pass: '" << BoxText() << "'";
    ASSERT_NO_FATAL_FAILURE(PressBoxOk());
    ASSERT_TRUE(WaitStarted()) << "a minor plays at noon";
    const int minor = ServerManager::Instance()->UID;
    // A shared id would mean the new device had picked up the first player's game.
    EXPECT_NE(uid_, minor) << "a player of their own";
    ASSERT_TRUE(Pump([] { return GameManager::Instance() && GameManager::Instance()->GameInitOver; }));
    ASSERT_TRUE(Settle());

    // Ten o'clock at night comes while the game runs: the next request is refused.
    serverClockAhead_ += 10 * kHour;
    // Noon plus ten hours is 22:00, where the curfew starts. This request needs no tap, so the
    // refusal does not depend on a screen.
    ServerManager::Instance()->ReqWoodState();
    ASSERT_TRUE(Pump([this] { return BoxText() == Doc(kPlayTimeOverDoc); })) << "no notice: '" << BoxText() << "'";
    EXPECT_EQ(std::string(RealNameRules::kPlayTimeTitle), MessageBox::MessageBoxInstance()->Current()->mTitleTxt);
    const UIRoot* first = UIRoot::Instance();
    ASSERT_NO_FATAL_FAILURE(PressBoxOk());
    // The new root has to be awaited before the next look at the box: both notices carry the same
    // text, and the old one would otherwise pass for the new.
    ASSERT_TRUE(Pump([first] { return UIRoot::Instance() && UIRoot::Instance() != first; })) << "the notice did not restart";
    // The restarted game signs in again and meets the rules at once.
    ASSERT_TRUE(Pump([this] { return BoxText() == Doc(kPlayTimeOverDoc); })) << "no notice after the restart";

    // And so does a start the next evening.
    serverClockAhead_ += 24 * kHour;
    // Drops the screens recorded during the noon session, so the list at the end covers only the
    // coming start.
    opened_.clear();
    Shutdown();
    BootGame();
    ASSERT_TRUE(Pump([this] { return BoxText() == Doc(kPlayTimeOverDoc); })) << "no notice at the start";
    EXPECT_TRUE(opened_.empty()) << "the game's screens stay closed";
}

// Compares the player piece by piece: wood, ledger, bag, album, tutorials, mails and letters. Most
// checks are EXPECTs, so one run reports several differences; the ASSERTs guard values that are
// read right after.
void WholeGame::ServerAgreesWithTheClient() {
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game && game->GameInfo);
    ASSERT_TRUE(Settle());
    server::SqliteStorage storage(settings_.databasePath, "NORMAL");
    const auto player = storage.FindPlayer(uid_);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->wood, ResourcesSystem::Existing()->Wooden) << "the wood";

    // The ledger adds up to the wood.
    const auto rows = storage.LoadLedger(uid_, 1000000);
    long long sum = 0;
    for (const server::LedgerRow& row : rows) {
        // Wood rows carry item id 0; the other rows count items and would spoil the sum.
        if (row.itemid == 0) sum += row.amount;
    }
    // A new player's wood is no row of the ledger: the rows add up from it.
    const int opening = ConstDataModel::Instance().GetInt(kNewPlayerWoodConst);
    // Example: 100 to start with and rows of +200 and -30 have to give 270.
    EXPECT_EQ(player->wood, opening + sum) << "the ledger's " << rows.size() << " rows";

    // The bag.
    std::map<int, int> serverItems;
    // Items with a count of zero are left out on both sides, so a used-up item makes no difference
    // whether its row is kept or dropped.
    for (const server::ItemRecord& item : storage.LoadItems(uid_)) {
        if (item.num > 0) serverItems[item.itemid] = item.num;
    }
    std::map<int, int> clientItems;
    // Without attachments the client's bag counts as empty, and the server's then has to be empty
    // as well.
    if (game->_AttachmentDetail) {
        for (const Attachment& item : game->_AttachmentDetail->itemList) {
            if (item.num > 0) clientItems[item.itemid] = item.num;
        }
    }
    EXPECT_EQ(serverItems, clientItems) << "the bag";

    // The album and the tutorial, as the server keeps the slots.
    const auto slots = storage.LoadSlots(uid_);
    // Parsing is told not to throw. Broken text gives a value that is no object, the server's
    // album stays empty, and the comparison fails with the text in its message.
    const auto collect = nlohmann::json::parse(slots[5], nullptr, false);
    std::set<int> serverAlbum;
    if (collect.is_object() && collect.contains("collectList")) {
        for (const auto& entry : collect["collectList"]) serverAlbum.insert(entry.value("storyId", -1));
    }
    std::set<int> clientAlbum;
    for (const Collect& entry : game->GetCollect()) clientAlbum.insert(entry.storyId);
    // An entry without a story id was read as -1 and is no story. The sets also fold repeats, so a
    // story heard twice counts once.
    serverAlbum.erase(-1);
    EXPECT_EQ(clientAlbum, serverAlbum) << "the album: " << slots[5].substr(0, 200);
    // Every story of both seasons is expected, so this method belongs after the albums are full.
    EXPECT_EQ(StoryModel::Instance().GetAllStoryCount(1) + StoryModel::Instance().GetAllStoryCount(2),
              static_cast<int>(clientAlbum.size()));
    std::vector<int> tutorials = ServerTutorials();
    std::vector<int> clientTutorials = game->GameInfo->tutoialList;
    // The order in which the ids were stored is of no interest. They stay in vectors, so an id
    // kept twice on one side still shows.
    std::sort(tutorials.begin(), tutorials.end());
    std::sort(clientTutorials.begin(), clientTutorials.end());
    EXPECT_EQ(clientTutorials, tutorials) << "the tutorial ids";

    // The mails: each claimed on the client is claimed on the server.
    if (game->_SystemMail) {
        const auto mails = storage.LoadSystemMails(uid_, Now());
        // Goes from the client's list to the server's only: a mail the client does not have yet is
        // no difference.
        for (const SystemMailDetail& mail : game->_SystemMail->mailList) {
            const auto kept = std::find_if(mails.begin(), mails.end(), [&](const server::SystemMailRecord& m) { return m.id == mail.id; });
            ASSERT_NE(kept, mails.end()) << "mail " << mail.id;
            // Compares both ways: an unclaimed mail has to be unclaimed on the server too.
            EXPECT_EQ(mail.state == 1, kept->claimed) << "mail " << mail.id;
        }
    }
    if (game->_VisitorMail) {
        const auto letters = nlohmann::json::parse(slots[8], nullptr, false);
        // Letters are matched by id, so their order does not count. One stored without a status
        // gets -1, which sets it apart from a sealed letter with 0.
        std::map<int, int> serverLetters;
        if (letters.is_object() && letters.contains("mails")) {
            for (const auto& letter : letters["mails"]) serverLetters[letter.value("id", 0)] = letter.value("status", -1);
        }
        std::map<int, int> clientLetters;
        for (const VisitorMailDetail& letter : game->_VisitorMail->mails) clientLetters[letter.id] = letter.status;
        EXPECT_EQ(clientLetters, serverLetters) << "the letters";
    }
}

}  // namespace roadtest
