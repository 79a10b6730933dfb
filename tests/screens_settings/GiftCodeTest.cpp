// Gift codes redeemed against the real server: every status it answers, the
// reward panel's cells, and a code of wood alone.
#include <chrono>
#include <string>
#include <vector>

#include "SettingsTest.h"
#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "framework/manager/UIMgr.h"
#include "online/server/ActionAnswers.h"
#include "screens/settings/CDKeyCodePanel.h"
#include "screens/settings/CDKeyRewardPanel.h"
#include "server/storage/SqliteStorage.h"

namespace settingstest {
namespace {

// Whole seconds of the system clock, the unit in which AddCode writes both the start and the end
// of a code.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class GiftCodeTest : public SettingsTest {
protected:
    // Writes the code straight into the server's database file. A negative validFor makes a code
    // that has already ended: -60 puts validUntil one minute before now. The tests call this
    // before StartAsGuest. With channels left empty the code is granted to the test's own channel.
    void AddCode(const std::string& code, std::int32_t wood, std::vector<server::ItemRecord> items,
                 std::int64_t validFor = 86400, std::vector<std::int32_t> channels = {}) {
        server::GiftCodeRecord record;
        record.code = code;
        record.name = "Gift " + code;
        record.wood = wood;
        record.items = std::move(items);
        record.validUntil = Now() + validFor;
        record.channels = std::move(channels);
        record.createdAt = Now() - 10;
        server::SqliteStorage storage(settings_.databasePath, "NORMAL");
        // An ASSERT in a helper leaves just the helper: the test is marked as failed, but its body
        // runs on.
        ASSERT_TRUE(storage.CreateGiftCode(record));
    }
    // Null when the settings panel or the code box did not open, so callers assert on it.
    CDKeyCodePanel* OpenGiftCode() {
        SettingPanel* panel = OpenSettings();
        if (!panel) return nullptr;
        Press(panel->cDKEYBtn.Get());
        app_->StepFrames(2);
        return UIMgr::GetPanel<CDKeyCodePanel>();
    }
    // Types the code, sends it and waits for the answer's effect.
    void Redeem(CDKeyCodePanel& panel, const std::string& code, const std::function<bool()>& answered) {
        panel.cDKInput->SetText(code);
        Press(panel.oK.Get());
        // The condition must be false before the code is sent, or a reward or message left over
        // from an earlier code would end the wait at once. That is why the tests close both
        // between codes.
        ASSERT_TRUE(Pump(answered)) << "no answer for " << code;
    }
    static int Wood() { return ResourcesSystem::Instance() ? ResourcesSystem::Instance()->Wooden : -1; }
    static bool RewardShown() {
        const CDKeyRewardPanel* reward = UIMgr::GetPanel<CDKeyRewardPanel>();
        return reward && reward->gameObject()->activeSelf();
    }
    // Counts the active cells, since itemList can also hold hidden or empty ones.
    static int ShownCells(const CDKeyRewardPanel& reward) {
        int shown = 0;
        for (const auto& cell : reward.itemList) shown += cell && cell->gameObject()->activeSelf() ? 1 : 0;
        return shown;
    }
};

TEST_F(GiftCodeTest, EachRefusalShowsItsMessageAndKeepsTheBoxOpen) {
    // One code is prepared for each refusal: the first is spent below, the second ended a minute
    // ago and the third is limited to channel 5. The unknown code is simply never added.
    AddCode("USEDONCE", 5, {});
    AddCode("LONGGONE", 5, {}, -60);
    AddCode("ELSEWHERE", 5, {}, 86400, {5});
    StartAsGuest();
    CDKeyCodePanel* panel = OpenGiftCode();
    ASSERT_TRUE(panel);
    // The first use succeeds and closes the box, so it has to be opened again before the refusals.
    Redeem(*panel, "USEDONCE", [] { return RewardShown(); });
    UIMgr::ClosePanel("CDKeyRewardPanel");
    app_->StepFrames(1);

    struct Case {
        const char* code;
        int status;
    };
    // The spent code is typed in lower case and must still answer 2. A lookup that minded case
    // would not find it and would answer 0.
    const Case cases[] = {{"NOSUCHCODE", 0}, {"usedonce", 2}, {"LONGGONE", 3}, {"ELSEWHERE", 4}};
    panel = OpenGiftCode();
    ASSERT_TRUE(panel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const int wood = Wood();
        Redeem(*panel, c.code, [this] { return !MessageText().empty(); });
        // The message's document id is the status plus 1500, so an expired code, status 3, shows
        // document 1503. Status 1 is missing from the cases because it is the grant.
        EXPECT_EQ(Doc(c.status + 1500), MessageText());
        EXPECT_EQ(wood, Wood());
        EXPECT_FALSE(RewardShown());
        // Dismissing the message empties MessageText, which the next Redeem relies on to notice a
        // new answer.
        AnswerMessage(true);
        // The same panel object is expected, not one opened afresh.
        EXPECT_EQ(panel, UIMgr::GetPanel<CDKeyCodePanel>()) << "the box stays for another try";
        EXPECT_TRUE(panel->gameObject()->activeSelf());
    }
}

TEST_F(GiftCodeTest, AGrantedCodeShowsItsNameAndItemsAndClosesTheBox) {
    struct Case {
        const char* code;
        std::vector<server::ItemRecord> items;
        int cells;
    };
    // The reward shows at most four cells here: six items fill four. The bag check further down
    // still looks for all six.
    const Case cases[] = {
        {"TWOITEMS", {{10001, 1}, {40001, 2}}, 2},
        {"SIXITEMS", {{10001, 1}, {10002, 1}, {10003, 1}, {10004, 1}, {10005, 1}, {10006, 1}}, 4},
        {"WOODONLY", {}, 0},
    };
    for (const Case& c : cases) AddCode(c.code, 25, c.items);
    StartAsGuest();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CDKeyCodePanel* panel = OpenGiftCode();
        ASSERT_TRUE(panel);
        const int wood = Wood();
        Redeem(*panel, c.code, [] { return RewardShown(); });
        EXPECT_FALSE(UIMgr::GetPanel<CDKeyCodePanel>()) << "the box closes";
        // Every case carries 25 wood, with items or without.
        EXPECT_EQ(wood + 25, Wood()) << "the code's wood is counted";
        const CDKeyRewardPanel* reward = UIMgr::GetPanel<CDKeyRewardPanel>();
        ASSERT_TRUE(reward);
        EXPECT_EQ(std::string("Gift ") + c.code, reward->title->text());
        EXPECT_EQ(c.cells, ShownCells(*reward));
        for (const server::ItemRecord& item : c.items) {
            bool inBag = false;
            for (const Attachment& owned : GameManager::Instance()->GetAttachmentList(true)) {
                // The item's presence is checked by id; its amount is not.
                inBag = inBag || owned.itemid == item.itemid;
            }
            EXPECT_TRUE(inBag) << "item " << item.itemid << " is in the bag";
        }
        Press(reward->oK.Get());
        EXPECT_FALSE(UIMgr::GetPanel<CDKeyRewardPanel>());
        // The settings panel is closed as well, so the next pass opens everything from the start.
        UIMgr::ClosePanel("SettingPanel");
        app_->StepFrames(1);
    }
}

TEST_F(GiftCodeTest, TheCancelAndCloseButtonsCloseTheBox) {
    StartAsGuest();
    for (const bool viaCancel : {true, false}) {
        CDKeyCodePanel* panel = OpenGiftCode();
        ASSERT_TRUE(panel);
        // The first pass uses the cancel button, the second the close button.
        Press(viaCancel ? panel->cancel.Get() : panel->closeBtn.Get());
        app_->StepFrames(1);
        EXPECT_FALSE(UIMgr::GetPanel<CDKeyCodePanel>());
        UIMgr::ClosePanel("SettingPanel");
        app_->StepFrames(1);
    }
}

TEST_F(GiftCodeTest, AGrantedAnswerWithoutItemsOpensAnEmptyReward) {
    StartAsGuest();
    CDKeyCodePanel* panel = OpenGiftCode();
    ASSERT_TRUE(panel);
    CDKeyRspData answer;
    answer.status = 1;
    answer.name = "Wood";
    // The answer is handed to the panel directly, without a server, with its item list never
    // filled.
    panel->OnCDKeyAnswer(1, answer);
    app_->StepFrames(2);
    const CDKeyRewardPanel* reward = UIMgr::GetPanel<CDKeyRewardPanel>();
    ASSERT_TRUE(reward);
    EXPECT_EQ(0, ShownCells(*reward));
    EXPECT_EQ("Wood", reward->title->text());
}

TEST_F(GiftCodeTest, AGrantedAnswerWithoutAnItemListGrantsItsWoodAlone) {
    StartAsGuest();
    const int wood = Wood();
    std::optional<CDKeyRspData> granted;
    // Starts at a value the answer does not carry, so a callback that never ran would show. The
    // results are read right after the call, so the callback has to run inside it.
    int status = -1;
    // The wood in an answer is the new total, not an addition. With 100 in hand the answer says
    // 140 and the count must become 140; adding it would give 240.
    ActionAnswers::OnCDKey("{\"status\": 1, \"name\": \"Wood\", \"data\": {\"wood\": " + std::to_string(wood + 40) +
                               ", \"item\": []}}",
                           [&](int s, std::optional<CDKeyRspData> record) {
                               status = s;
                               granted = std::move(record);
                           });
    EXPECT_EQ(1, status);
    ASSERT_TRUE(granted);
    EXPECT_TRUE(granted->item_list.empty());
    EXPECT_EQ(wood + 40, Wood());
}

}  // namespace
}  // namespace settingstest
