// What may happen only once: repeated requests, second orders, second
// claims, codes and goods sold twice.
#include <gtest/gtest.h>

#include <thread>

#include "GameFixture.h"

namespace servertest {
namespace {

// Sends a request, sends it or a close variant again, and compares the answers with the balance,
// bag or mail list. An answer alone would not show a second charge, so the tests read the stored
// result as well.
class GameOnceTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (IsSkipped()) return;
        player = GuestClient("once");
    }

    // Puts a mail for one player straight into the store and returns its id. Validity counts from
    // the test's clock, so a test can end it with Advance.
    std::int64_t MailTo(ProtocolClient& client, int wood, std::vector<server::ItemRecord> items,
                        std::int64_t validFor = 86400) {
        server::NewSystemMail mail;
        // The texts stand in a fixed order by language: a request with language 2 gets the third
        // one.
        mail.title = {"Hello", "你好", "你好呀"};
        mail.content = {"A gift", "礼物", "禮物"};
        mail.wood = wood;
        mail.items = std::move(items);
        mail.validUntil = Now() + validFor;
        mail.createdAt = Now();
        const server::MailCreated created = Store().CreateSystemMail(mail, {client.uid});
        EXPECT_EQ(1, created.recipients);
        return created.id;
    }

    // Creates a code that gives the wood asked for and two of item 40001. It lasts an hour from
    // now, which a test can use up with Advance(3600).
    void Code(const std::string& code, int wood, int maxUses = 0, std::vector<std::int32_t> channels = {}) {
        server::GiftCodeRecord record;
        record.code = code;
        record.name = "Spring gift";
        record.wood = wood;
        record.items = {{40001, 2}};
        record.validUntil = Now() + 3600;
        record.maxUses = maxUses;
        record.channels = std::move(channels);
        ASSERT_TRUE(Store().CreateGiftCode(record));
    }

    nlohmann::json Dhm(ProtocolClient& client, const std::string& code, int channel = 0) {
        return Act(client, "dhm", {{"channel", channel}, {"code", code}});
    }

    std::unique_ptr<ProtocolClient> player;
};

TEST_F(GameOnceTest, ARepeatedOrderIsAnsweredFromTheFirstAndChargedOnce) {
    Grant(*player, 0, {{10001, 1}});
    // One client clock for every request, as a real client has.
    const std::int64_t firstTime = NextReqTime();
    // The request time marks the order: sending the same time again makes a repeat, while a new
    // time from NextReqTime makes another order. The price is 15 wood, and the bag item is used up
    // with it.
    const nlohmann::json first = MakeWood(*player, 101, 201, 10001, firstTime);
    ASSERT_EQ(0, first["result"]) << first.dump();
    // The first order's state record says the old man works; a repeat sent
    // with another record still gets the first answer.
    const nlohmann::json again = MakeWood(*player, 101, 201, 10001, firstTime, R"({"OMState":0})");
    EXPECT_EQ(first, again);
    EXPECT_EQ(kFixtureStartingWood - 15, Wood(*player));
    // Slot 0 still holds the record saved with the first order. The repeat's own record, with
    // state 0, was not stored.
    EXPECT_EQ(R"({"OMState":1})", Data(*player)["allData"][0]);

    // A new order while he works is refused, not charged.
    const nlohmann::json second = MakeWood(*player, 101, 201, -1, NextReqTime());
    EXPECT_EQ(1102, second["result"]);
    EXPECT_EQ(kFixtureStartingWood - 15, Wood(*player));

    // Once the client's state says he is idle again, he takes the next.
    SaveSlot(*player, 0, R"({"OMState":0})");
    // A second real order, so another 15 wood goes and the total spent is 30.
    EXPECT_EQ(0, MakeWood(*player, 101, 201, -1, NextReqTime())["result"]);
    EXPECT_EQ(kFixtureStartingWood - 30, Wood(*player));
    // The ledger must agree with the balance. Rows with item id 0 are wood: the two accepted
    // orders make two of them. Only the first order used a bag item, which makes one item row. The
    // repeat and the refused order leave no row.
    int woodRows = 0, itemRows = 0;
    for (const server::LedgerRow& row : Store().LoadLedger(player->uid, 100)) {
        if (row.reason != "makeWood") continue;
        // The conditional picks which of the two counters is increased.
        ++(row.itemid == 0 ? woodRows : itemRows);
    }
    EXPECT_EQ(2, woodRows);
    EXPECT_EQ(1, itemRows);
}

TEST_F(GameOnceTest, AnEmptyStateRecordLeavesSlotZeroAsItWas) {
    SaveSlot(*player, 0, R"({"OMState":0,"Level":2})");
    // The times 7, 8 and 9 differ so that none of these orders counts as a repeat of another.
    const nlohmann::json answer = MakeWood(*player, 101, 201, -1, 7, "");
    ASSERT_EQ(0, answer["result"]);
    EXPECT_EQ("", answer["saveData"]);
    EXPECT_EQ(R"({"OMState":0,"Level":2})", Data(*player)["allData"][0]);
    // The stored state still says idle here, so the refusal is due to the record itself; a working
    // old man would give 1102 instead.
    EXPECT_EQ(1, MakeWood(*player, 101, 201, -1, 8, "[1,2]")["result"]) << "not a state record";
    EXPECT_EQ(1, MakeWood(*player, 101, 201, -1, 9, "{broken")["result"]);
}

TEST_F(GameOnceTest, ConcurrentRepeatsOfOneOrderChargeOnce) {
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes its own element and the vector does
    // not move underneath them.
    std::vector<nlohmann::json> answers(8);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // The index is captured by value because the loop goes on changing it; everything else is
        // shared by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            // Every thread has a client of its own but borrows the player's key, uid and imei. The
            // server thus sees eight copies of one player's order, all with request time 42.
            ProtocolClient client(port_, kTestNonce, [this] { return Now(); });
            client.SetKey(*player->Key());
            client.uid = player->uid;
            client.imei = player->imei;
            answers[i] = MakeWood(client, 102, 201, -1, 42);
        });
    }
    // The answers may be read only after every thread has finished writing.
    for (std::thread& t : threads) t.join();
    // The copies that lose the race must get the winner's full answer, not a refusal.
    for (const nlohmann::json& answer : answers) EXPECT_EQ(answers.front(), answer);
    EXPECT_EQ(0, answers.front()["result"]);
    // 30 is the price of one such order; two charges would make it 60.
    EXPECT_EQ(kFixtureStartingWood - 30, Wood(*player));
}

TEST_F(GameOnceTest, AnItemIsUsedOnceForOneRequest) {
    Grant(*player, 0, {{40001, 1}});
    const nlohmann::json used = Act(*player, "useItem", {{"itemId", 40001}, {"saveData", R"({"OMState":2})"},
                                                         {"req_time", 5}});
    ASSERT_EQ(0, used["result"]) << used.dump();
    EXPECT_EQ(nlohmann::json::array(), used["itemList"]);
    // Request time 5 again, though with another record: the first answer comes back and the first
    // record stays in slot 0. With time 6 it is a new request, which fails with 1101 because the
    // bag is empty.
    EXPECT_EQ(used, Act(*player, "useItem", {{"itemId", 40001}, {"saveData", "{}"}, {"req_time", 5}}));
    EXPECT_EQ(R"({"OMState":2})", Data(*player)["allData"][0]);
    EXPECT_EQ(1101, Act(*player, "useItem", {{"itemId", 40001}, {"saveData", "{}"}, {"req_time", 6}})["result"]);
    EXPECT_EQ(1, Act(*player, "useItem", {{"itemId", 10001}, {"saveData", "{}"}, {"req_time", 7}})["result"])
        << "an item that is not used from the bag";
}

TEST_F(GameOnceTest, GoodsAreSoldOncePerOffer) {
    OfferGoods(*player, {1});
    // Two different refusals: 1104 where this offer cannot sell the goods, 1 where the goods
    // themselves cannot be served.
    EXPECT_EQ(1104, Act(*player, "buyGood", {{"goodsId", 2}})["result"]) << "not on the offer";
    EXPECT_EQ(1, Act(*player, "buyGood", {{"goodsId", 3}})["result"]) << "goods whose item the tables lack";
    ASSERT_EQ(0, Act(*player, "buyGood", {{"goodsId", 1}})["result"]);
    // Before the client has marked them sold, and after.
    EXPECT_EQ(1104, Act(*player, "buyGood", {{"goodsId", 1}})["result"]);
    // Paying by advertisement is no way round the sale already made for wood.
    EXPECT_EQ(1104, Act(*player, "watchAd", {{"ad_id", 4}, {"goodsId", 1}})["result"]);
    // The client's own record now shows goods 1 with count 0 and state 1. The refusal must hold
    // with this record as it did before it was saved.
    SaveSlot(*player, 3,
             R"({"totalDayIndex":17,"exsit":1,"type":1,"goodsList":[{"goodsItemId":1,"count":0,"state":1},)"
             R"({"goodsItemId":2,"count":1,"state":0}]})");
    EXPECT_EQ(1104, Act(*player, "buyGood", {{"goodsId", 1}})["result"]);
    // One sale at 30 wood; none of the refused attempts cost anything.
    EXPECT_EQ(kFixtureStartingWood - 30, Wood(*player));

    // A later offer of the same calendar slot, days later, sells them again.
    Advance(7 * 86400);
    OfferGoods(*player, {1});
    EXPECT_EQ(0, Act(*player, "buyGood", {{"goodsId", 1}})["result"]);

    // No merchant, no sale.
    SaveSlot(*player, 3, R"({"totalDayIndex":18,"exsit":1,"type":2,"goodsList":[]})");
    EXPECT_EQ(1104, Act(*player, "buyGood", {{"goodsId", 2}})["result"]);
}

TEST_F(GameOnceTest, AMailIsClaimedOnceInTheRequestsLanguage) {
    // The gift is created first and the note second. With the newest on top, the note is entry 0
    // and the gift entry 1 in all the lists below.
    const std::int64_t gift = MailTo(*player, 25, {{40001, 2}});
    const std::int64_t note = MailTo(*player, 0, {});
    EXPECT_EQ(1, Act(*player, "reqTime")["mailState"]);
    EXPECT_EQ(1, Act(*player, "reqMailState")["state"]);

    const nlohmann::json list = Act(*player, "reqMail", {{"language", 2}});
    ASSERT_EQ(0, list["result"]);
    ASSERT_EQ(2u, list["mailList"].size());
    EXPECT_EQ(note, list["mailList"][0]["id"]) << "newest first";
    EXPECT_EQ("你好呀", list["mailList"][1]["title"]);
    EXPECT_EQ("禮物", list["mailList"][1]["content"]);
    EXPECT_EQ(25, list["mailList"][1]["wood"]);
    EXPECT_EQ(0, list["mailList"][1]["state"]);
    EXPECT_EQ(Now() + 86400, list["mailList"][1]["validTime"]);
    // Language 3 gets the English title.
    EXPECT_EQ("Hello", Act(*player, "reqMail", {{"language", 3}})["mailList"][1]["title"]);

    const nlohmann::json claimed = Act(*player, "readMail", {{"mailId", gift}});
    ASSERT_EQ(0, claimed["result"]) << claimed.dump();
    EXPECT_EQ(25, claimed["wood"]);
    EXPECT_EQ(1, claimed["state"]) << "the note still waits";
    // The extra parentheses keep the macro from splitting the braces at their commas. The value is
    // a list with one object in it.
    EXPECT_EQ((nlohmann::json{{{"itemid", 40001}, {"num", 2}}}), claimed["itemList"]);
    EXPECT_EQ(1105, Act(*player, "readMail", {{"mailId", gift}})["result"]);
    EXPECT_EQ(kFixtureStartingWood + 25, Wood(*player));
    EXPECT_EQ(2, Bag(*player)[40001]);
    // A claimed mail stays in the list; its state changes from 0 to 1.
    EXPECT_EQ(1, Act(*player, "reqMail", {{"language", 0}})["mailList"][1]["state"]);

    // Reading a mail without wood or items succeeds as well, and it was the last one waiting, so
    // the state drops to 0.
    EXPECT_EQ(0, Act(*player, "readMail", {{"mailId", note}})["state"]);
    EXPECT_EQ(0, Act(*player, "reqTime")["mailState"]);
}

TEST_F(GameOnceTest, MailsOfOthersAndMailsPastTheirTimeCannotBeClaimed) {
    auto other = GuestClient("once-other");
    const std::int64_t theirs = MailTo(*other, 10, {});
    const std::int64_t brief = MailTo(*player, 10, {}, 60);
    // One mail of another player and two ids that match none: all get the same 1105, so the answer
    // does not tell whether a mail exists. The explicit types give the list a single element type.
    for (const std::int64_t id : {theirs, std::int64_t{-1}, std::int64_t{999999}}) {
        EXPECT_EQ(1105, Act(*player, "readMail", {{"mailId", id}})["result"]) << id;
    }
    // The mail was valid for 60 seconds. At exactly that time it is already over: it can neither
    // be claimed nor seen in the list.
    Advance(60);
    EXPECT_EQ(1105, Act(*player, "readMail", {{"mailId", brief}})["result"]);
    EXPECT_EQ(nlohmann::json::array(), Act(*player, "reqMail", {{"language", 0}})["mailList"]);
    EXPECT_EQ(kFixtureStartingWood, Wood(*player));
}

TEST_F(GameOnceTest, AGiftCodeGrantsOncePerPlayer) {
    Code("SPRING26", 20, 2);
    // Spaces around the code and the case of its letters do not matter: this finds SPRING26.
    const nlohmann::json granted = Dhm(*player, "  spring26 ");
    ASSERT_EQ(1, granted["status"]) << granted.dump();
    EXPECT_EQ("Spring gift", granted["name"]);
    // The same items appear twice in the answer under different keys: item_id in the gift's list,
    // itemid in the player's data.
    EXPECT_EQ((nlohmann::json{{{"item_id", 40001}, {"num", 2}}}), granted["item_list"]);
    EXPECT_EQ(kFixtureStartingWood + 20, granted["data"]["wood"]);
    EXPECT_EQ((nlohmann::json{{{"itemid", 40001}, {"num", 2}}}), granted["data"]["item"]);
    EXPECT_EQ(2, Dhm(*player, "SPRING26")["status"]);
    EXPECT_EQ(kFixtureStartingWood + 20, Wood(*player));

    auto second = GuestClient("once-second");
    auto third = GuestClient("once-third");
    // This takes the second of two uses. Had the first player's refused repeat counted as a use,
    // nothing would be left here.
    EXPECT_EQ(1, Dhm(*second, "SPRING26")["status"]);
    // Status 2 stands for a code used up as well as for one the player already had.
    EXPECT_EQ(2, Dhm(*third, "SPRING26")["status"]) << "both uses are taken";
    EXPECT_EQ(kFixtureStartingWood, Wood(*third));
}

TEST_F(GameOnceTest, GiftCodeStatuses) {
    Code("TAPTAP01", 5, 0, {3});
    Code("LATER001", 5);
    EXPECT_EQ(0, Dhm(*player, "NOSUCHCODE")["status"]);
    EXPECT_EQ(0, Dhm(*player, "")["status"]);
    // Quotes in a code are looked up as plain text: no such code is found, and the codes stored
    // above still answer below.
    EXPECT_EQ(0, Dhm(*player, "'; DROP TABLE gift_codes; --")["status"]);
    // The code belongs to channel 3. A try from channel 0 gives 4 and does not use it up, so the
    // next line still succeeds.
    EXPECT_EQ(4, Dhm(*player, "TAPTAP01", 0)["status"]);
    EXPECT_EQ(1, Dhm(*player, "TAPTAP01", 3)["status"]);
    // Exactly the hour for which the code was created; the end time itself already counts as
    // expired.
    Advance(3600);
    const nlohmann::json expired = Dhm(*player, "LATER001");
    EXPECT_EQ(3, expired["status"]);
    EXPECT_FALSE(expired.contains("data"));
    EXPECT_EQ(kFixtureStartingWood + 5, Wood(*player));
}

TEST_F(GameOnceTest, TheFreeGiftArrivesAsAMailClaimedOnce) {
    ASSERT_EQ(0, Act(*player, "reqTime")["mailState"]);
    ASSERT_EQ(0, Act(*player, "watchAd", {{"ad_id", 6}})["result"]);
    EXPECT_EQ(kFixtureStartingWood, Wood(*player)) << "nothing is granted before the mail is read";
    EXPECT_EQ(1, Act(*player, "reqTime")["mailState"]);

    const nlohmann::json list = Act(*player, "reqMail", {{"language", 3}});
    ASSERT_EQ(1u, list["mailList"].size()) << list.dump();
    // Refers into the list above, which has to stay alive as long as the mail is read.
    const nlohmann::json& mail = list["mailList"][0];
    EXPECT_EQ("A gift from the road", mail["title"]);
    EXPECT_EQ(20, mail["wood"]);
    // The clock has not moved since the advertisement, so the seven days can be compared exactly.
    EXPECT_EQ(Now() + 7 * 86400, mail["validTime"]);
    const nlohmann::json claimed = Act(*player, "readMail", {{"mailId", mail["id"]}});
    ASSERT_EQ(0, claimed["result"]) << claimed.dump();
    EXPECT_EQ(kFixtureStartingWood + 20, Wood(*player));
    EXPECT_EQ(1105, Act(*player, "readMail", {{"mailId", mail["id"]}})["result"]);

    // Refused once the day's gifts are used: no second mail.
    EXPECT_EQ(1103, Act(*player, "watchAd", {{"ad_id", 6}})["result"]);
    EXPECT_EQ(1u, Act(*player, "reqMail", {{"language", 3}})["mailList"].size());
}

}  // namespace
}  // namespace servertest
