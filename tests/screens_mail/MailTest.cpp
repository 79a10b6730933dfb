// The mail screens over the real game: an empty mailbox, letters sealed
// until their time, opened by tearing or by an advertisement (watched and
// failed), backing out of the opening view, system mails with and without
// attachments claimed once, paging through unread mails, failed claims and
// the jump from a letter to its story in the album.
#include <algorithm>
#include <string>
#include <vector>

#include "ScreensOverServer.h"
#include "core/tables/DocModel.h"
#include "engine/base/LogSink.h"
#include "engine/ui/UiChanges.h"
#include "framework/manager/UIMgr.h"
#include "screens/album/CollectItemPanel.h"
#include "screens/album/StudyPanel.h"
#include "screens/mail/MailDetailPanel.h"
#include "screens/mail/MailItems.h"
#include "screens/mail/MailPanel.h"

namespace screenstest {
namespace {

// Plays the mail list and the detail panel through taps and compares what they show with the
// client's mail state, the wood count and the bag. Letters come from AddLetter and need no fetch,
// while system mails are created on the server and reach the client only through FetchMails. A
// test then opens a panel, either the list or the detail with its own data, and taps on from
// there. Animations are waited out with StepSeconds, but whatever depends on a server answer is
// waited for with Pump.
constexpr int kGiftItem = 10001;

// A null part reads as inactive. EXPECT_FALSE(Active(x)) therefore also passes when x is missing,
// while EXPECT_TRUE needs it present and switched on.
bool Active(const engine::Component* part) { return part && part->gameObject()->activeSelf(); }
bool Active(const engine::GameObject* part) { return part && part->activeSelf(); }

class MailTest : public ScreensOverServer {
protected:
    MailPanel& OpenMail() {
        MailPanel* panel = UIMgr::OpenPanel<MailPanel>(UILevel::Level1);
        // An EXPECT, because GoogleTest's ASSERT macros can only be used in functions returning
        // void.
        EXPECT_TRUE(panel);
        Step(2);
        return *panel;
    }

    static std::vector<engine::ListCell*> Cells(const engine::Ref<engine::RecyclingListView>& list) {
        return list->ShownCells();
    }

    template <class Item>
    static Item* CellFor(const engine::Ref<engine::RecyclingListView>& list, int index) {
        // The result is null when the cell at that index is not an Item, so callers assert it
        // before use.
        return dynamic_cast<Item*>(list->ShownCellByItemIndex(index));
    }

    // Taps a sealed letter and lets the opening view come up.
    void LiftLetter(MailPanel& panel, int index) {
        auto* cell = CellFor<VisitorMailItem>(panel.visitorMailList, index);
        // A failed assert leaves only this helper. The calling test goes on to its own checks.
        ASSERT_TRUE(cell);
        TapOn(cell->itemRoot->gameObject());
        StepSeconds(1.7);
    }

    // Gives a pointer into the game's own list, or null when no letter has the id. The tests look
    // the letter up anew for each check instead of keeping the pointer over a change of the list.
    const VisitorMailDetail* Letter(int id) {
        for (const VisitorMailDetail& letter : Game()._VisitorMail->mails) {
            if (letter.id == id) return &letter;
        }
        return nullptr;
    }

    // The same lookup for system mails. A mail is found only after FetchMails, and tests that
    // write *Mail(id) copy it, so the panel's data keeps the state the mail had at that moment.
    const SystemMailDetail* Mail(std::int64_t id) {
        for (const SystemMailDetail& mail : Game()._SystemMail->mailList) {
            if (mail.id == id) return &mail;
        }
        return nullptr;
    }

    MailDetailPanel* OpenedDetail() {
        MailDetailPanel* detail = UIMgr::GetPanel<MailDetailPanel>();
        // A panel that exists but is hidden counts as not open, so callers need not care whether
        // leaving the detail hides or destroys it.
        return detail && detail->gameObject()->activeSelf() ? detail : nullptr;
    }

    static engine::Vector2 Anchored(const engine::Ref<engine::Button>& button) {
        return dynamic_cast<engine::RectTransform*>(button->transform())->anchoredPosition();
    }
};

TEST_F(MailTest, AnEmptyMailboxShowsTwoEmptyCellsInEachTab) {
    FetchMails();
    MailPanel& panel = OpenMail();
    EXPECT_EQ(0, panel.CurTable);
    ASSERT_EQ(2u, panel.visitorMails.size());
    // The entries are pointers, and the check passes only when both are null. A null entry is what
    // the list draws as an EmptyItem cell.
    EXPECT_FALSE(panel.visitorMails[0] || panel.visitorMails[1]);
    for (engine::ListCell* cell : Cells(panel.visitorMailList)) EXPECT_EQ("EmptyItem", cell->templateName());
    TapOn(panel.systemBtn->gameObject());
    EXPECT_EQ(1, panel.CurTable);
    ASSERT_EQ(2u, panel.systemMails.size());
    ASSERT_EQ(2u, Cells(panel.systemMailList).size());
    for (engine::ListCell* cell : Cells(panel.systemMailList)) EXPECT_EQ("EmptyItem", cell->templateName());
}

TEST_F(MailTest, LettersShowOnceDueLatestFirstAndOnesWithoutARowAreLeftOutWithALine) {
    // The second argument is the letter's age, so a smaller one is more recent and a negative one
    // lies in the future.
    AddLetter(1011, 100);
    AddLetter(1021, 10, 1);
    AddLetter(1031, -600);  // still on its way
    AddLetter(999, 50);     // no letter row
    // The capture has to be running before the panel opens, since the line about letter 999 is
    // written while the list is built.
    engine::LogCapture log;
    MailPanel& panel = OpenMail();
    // 1011 and 1021 are left, and two further entries follow them, just as an empty mailbox has
    // two: 2 + 2 = 4.
    ASSERT_EQ(4u, panel.visitorMails.size());
    EXPECT_EQ(1021, panel.visitorMails[0]->id);
    EXPECT_EQ(1011, panel.visitorMails[1]->id);
    EXPECT_TRUE(log.Contains("Letter 999"));
    auto* opened = CellFor<VisitorMailItem>(panel.visitorMailList, 0);
    auto* sealed = CellFor<VisitorMailItem>(panel.visitorMailList, 1);
    ASSERT_TRUE(opened && sealed);
    // A letter's title is the text numbered 50000 + id, here 51021. Its body, checked in a later
    // test, is 70000 + id, so 71011 for letter 1011.
    EXPECT_EQ(Doc(51021), opened->title->text());
    EXPECT_FALSE(Active(opened->ItemSeal.Get()));
    EXPECT_TRUE(Active(sealed->ItemSeal.Get()));
    EXPECT_TRUE(Active(sealed->ItemIcon.Get()));
}

TEST_F(MailTest, ASealedLetterWithoutAnAdvertisementIsTornOpenAndComesBackOpened) {
    // Set before the letter is lifted, because the opening view chooses its buttons by whether an
    // advertisement is ready.
    SetAdReady(false);
    AddLetter(1011, 100);
    MailPanel& panel = OpenMail();
    LiftLetter(panel, 0);
    EXPECT_FALSE(panel.EnableSnap);
    EXPECT_TRUE(Active(panel.chooseMail.Get()));
    EXPECT_FALSE(Active(panel.openBtn.Get()));
    EXPECT_FALSE(Active(panel.consume.Get()));
    EXPECT_EQ((engine::Vector2{0.0f, -248.0f}), Anchored(panel.destroyBtn)) << "the tear button alone, centred";
    EXPECT_FALSE(Active(panel.tableGroup.Get())) << "the lists faded away";
    EXPECT_FLOAT_EQ(1.0f, panel.chooseBtnGroup->alpha());
    EXPECT_EQ(Doc(51011), panel.chooseTitle->text());

    // Read just before the tap, so the later comparison covers the tearing alone.
    const int wood = Wood();
    TapOn(panel.destroyBtn->gameObject());
    EXPECT_EQ(1, Letter(1011)->status);
    EXPECT_EQ(wood, Wood()) << "tearing brings nothing";
    MailDetailPanel* detail = OpenedDetail();
    ASSERT_TRUE(detail);
    EXPECT_EQ(1011, detail->mData->visitorMailId);
    EXPECT_TRUE(Active(detail->checkWoodenBtn.Get()));
    EXPECT_TRUE(Active(detail->closeBtn.Get()));
    EXPECT_FALSE(Active(detail->validTime.Get()));
    EXPECT_EQ(Doc(71011), detail->mailContent->text());
    // The client's status changes at once, but the save travels to the server, so the stored text
    // is polled. The mailbox holds a single letter, so finding one status of 1 anywhere in the
    // slot is enough.
    ASSERT_TRUE(Pump([&] { return storage_->LoadSlots(uid_)[8].find("\"status\":1") != std::string::npos; }))
        << "the opened letter reaches the server";

    TapOn(detail->closeBtn->gameObject());
    Step(2);
    // The panel reference from the start is still good here: opening the detail only hid the list,
    // and closing it brings the same object back.
    ASSERT_TRUE(panel.gameObject()->activeSelf()) << "the list comes back";
    EXPECT_TRUE(panel.EnableSnap);
    EXPECT_FALSE(Active(panel.chooseMail.Get()));
    auto* cell = CellFor<VisitorMailItem>(panel.visitorMailList, 0);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(Active(cell->itemRoot.Get())) << "the lifted cell shows again";
    EXPECT_FALSE(Active(cell->ItemSeal.Get()));
}

TEST_F(MailTest, AnAdvertisementThatFailsLeavesTheLetterSealedAndOneWatchedOpensItWithWood) {
    SetAdReady(true);
    AddLetter(1011, 100);
    MailPanel& panel = OpenMail();
    LiftLetter(panel, 0);
    EXPECT_TRUE(Active(panel.openBtn.Get()));
    EXPECT_TRUE(Active(panel.consume.Get()));
    EXPECT_EQ("+30", panel.count->text());
    // With two buttons the tear button moves 107 to the left. In the test without an advertisement
    // it stands at x = 0.
    EXPECT_EQ((engine::Vector2{-107.0f, -248.0f}), Anchored(panel.destroyBtn));

    TapOn(panel.openBtn->gameObject());
    ASSERT_EQ(1u, host_->CallsOf("showAd").size());
    FinishAd(false);
    // Gives the failure time to work through, so that the unchanged status and the missing detail
    // below mean something.
    Settle();
    EXPECT_EQ(0, Letter(1011)->status);
    EXPECT_TRUE(Active(panel.chooseMail.Get())) << "the opening view stays up";
    EXPECT_EQ(nullptr, OpenedDetail());

    const int wood = Wood();
    TapOn(panel.openBtn->gameObject());
    FinishAd(true);
    ASSERT_TRUE(Pump([&] { return OpenedDetail() != nullptr; })) << "no letter after the advertisement";
    EXPECT_EQ(1, Letter(1011)->status);
    EXPECT_EQ(wood + 30, Wood()) << "the server's wood for a sealed letter";
    EXPECT_TRUE(Toasted(DocModel::Instance().GetFormat(923, 50))) << "the toast names 50 whatever the constant";
    // The sounds are held in one vector because std::find needs its begin and end from the same
    // container.
    const std::vector<std::string> played = sounds();
    EXPECT_NE(std::find(played.begin(), played.end(), "Alt_06"), played.end());
}

TEST_F(MailTest, TheCloseButtonBacksOutOfTheOpeningViewThenHidesTheList) {
    SetAdReady(false);
    AddLetter(1011, 100);
    MailPanel& panel = OpenMail();
    LiftLetter(panel, 0);
    auto* cell = CellFor<VisitorMailItem>(panel.visitorMailList, 0);
    ASSERT_TRUE(cell);
    // The tapped cell's content is hidden while the opening view stands in for it, so every way
    // back has to switch it on again.
    EXPECT_FALSE(Active(cell->itemRoot.Get()));
    TapOn(panel.closeBtn->gameObject());
    EXPECT_TRUE(panel.gameObject()->activeSelf());
    EXPECT_TRUE(panel.EnableSnap);
    EXPECT_FALSE(Active(panel.chooseMail.Get()));
    EXPECT_TRUE(Active(panel.tableGroup.Get()));
    EXPECT_TRUE(Active(cell->itemRoot.Get())) << "the cell is shown again";
    EXPECT_EQ(0, Letter(1011)->status);
    // The first tap only left the opening view. With that gone, the same button now hides the
    // whole panel.
    TapOn(panel.closeBtn->gameObject());
    Step(2);
    EXPECT_FALSE(panel.gameObject()->activeSelf());
    // The tab number is 0 for letters, 1 for system mails and -1 once the panel is hidden.
    EXPECT_EQ(-1, panel.CurTable);
}

TEST_F(MailTest, ASystemMailIsClaimedOnceAndTheListRedrawsItOpened) {
    const std::int64_t gift = CreateMail("Gift", 20, {{kGiftItem, 2}});
    CreateMail("News", 0, {});
    FetchMails();
    MailPanel& panel = OpenMail();
    TapOn(panel.systemBtn->gameObject());
    // Two mails and the two extra entries make 4. "News" was created last and is at index 0, so
    // the gift is at index 1.
    ASSERT_EQ(4u, panel.systemMails.size());
    ASSERT_EQ(gift, panel.systemMails[1]->id) << "server order, newest first";
    auto* cell = CellFor<SystemMailItem>(panel.systemMailList, 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ("Gift", cell->title->text());
    EXPECT_TRUE(Active(cell->ItemSeal.Get()));
    TapOn(cell->itemRoot->gameObject());
    Step(2);

    MailDetailPanel* detail = OpenedDetail();
    ASSERT_TRUE(detail);
    EXPECT_FALSE(Active(detail->nextMailBtn.Get())) << "alone in its list";
    EXPECT_TRUE(Active(detail->confirmMailBtn.Get()));
    EXPECT_FALSE(Active(detail->closeBtn.Get())) << "an unread mail is read to be left";
    EXPECT_TRUE(Active(detail->systemAttachment.Get()));
    // The expected text comes from the panel's own formatter, so this checks which mail's time is
    // shown and not how a time is written.
    EXPECT_EQ(MailDetailPanel::ValidTimeText(Mail(gift)->validTime), detail->validTime->text());
    // The text area is 400 high when attachments stand below it. A mail without any gets 670, as a
    // later test checks.
    EXPECT_EQ((engine::Vector2{524.0f, 400.0f}), detail->contentSR->sizeDelta());

    const int wood = Wood();
    TapOn(detail->confirmMailBtn->gameObject());
    // The detail leaves only once the server has confirmed the claim, so the wood and the bag are
    // compared after this wait.
    ASSERT_TRUE(Pump([&] { return OpenedDetail() == nullptr; })) << "the detail stays after reading";
    EXPECT_EQ(wood + 20, Wood());
    EXPECT_EQ(2, BagCount(kGiftItem));
    EXPECT_EQ(1, Mail(gift)->state);
    EXPECT_TRUE(Toasted(Doc(853)));
    Step(2);
    ASSERT_TRUE(panel.gameObject()->activeSelf());
    EXPECT_EQ(1, panel.CurTable) << "back on the system tab";
    // The list has been redrawn since the tap, so the cell is looked up again instead of using the
    // old pointer.
    cell = CellFor<SystemMailItem>(panel.systemMailList, 1);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(Active(cell->ItemSeal.Get())) << "redrawn without its seal";

    // Opened again it is read: only the close button, the claimed marks.
    TapOn(cell->itemRoot->gameObject());
    Step(2);
    detail = OpenedDetail();
    ASSERT_TRUE(detail);
    EXPECT_TRUE(Active(detail->closeBtn.Get()));
    EXPECT_FALSE(Active(detail->confirmMailBtn.Get()));
    EXPECT_TRUE(Active(detail->gotMark.Get()));
    // Slot 0 holds the gift item, because items are placed before the wood.
    EXPECT_TRUE(detail->mailAttList[0]->mailGetMask->activeSelf());

    // A second claim grants nothing.
    bool claimed = false;
    bool refused = false;
    // This goes straight to the server, past the panel, which no longer offers a claim. Waiting
    // for the refusal first makes the check that claimed stayed false meaningful.
    Server().ReadMail(static_cast<int>(gift), [&claimed] { claimed = true; }, [&refused] { refused = true; });
    ASSERT_TRUE(Pump([&refused] { return refused; }));
    EXPECT_FALSE(claimed);
    EXPECT_EQ(wood + 20, Wood());
    EXPECT_EQ(2, BagCount(kGiftItem));
}

TEST_F(MailTest, ThreeUnreadMailsFromTheMailboxPageWithNextThenConfirm) {
    for (const char* title : {"One", "Two", "Three"}) CreateMail(title, 5, {});
    FetchMails();
    const std::vector<SystemMailDetail> unread = Game().GetUnreadSysMail();
    ASSERT_EQ(3u, unread.size());
    auto data = std::make_shared<MailDetailPanelData>();
    // The detail starts at this mail and pages on through systemMailList, so the mail has to be
    // the list's first for all three to be visited.
    data->systemMail = unread[0];
    data->systemMailList = unread;
    MailDetailPanel* detail = UIMgr::OpenPanel<MailDetailPanel>(UILevel::Level1, data);
    ASSERT_TRUE(detail);
    Step(2);
    const int wood = Wood();
    // Only the first two mails offer the next button. The third is the last of the list and is
    // checked after the loop with its confirm button.
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE("mail " + std::to_string(page));
        EXPECT_EQ(unread[static_cast<std::size_t>(page)].title, detail->mailTitle->text());
        EXPECT_TRUE(Active(detail->nextMailBtn.Get()));
        EXPECT_FALSE(Active(detail->confirmMailBtn.Get()));
        EXPECT_FALSE(Active(detail->closeBtn.Get()));
        // A copy, since the label changes under the test. The new title is the sign that the page
        // has turned, which works because the three titles differ.
        const std::string before = detail->mailTitle->text();
        TapOn(detail->nextMailBtn->gameObject());
        ASSERT_TRUE(Pump([&] { return detail->mailTitle->text() != before; }));
    }
    EXPECT_EQ(unread[2].title, detail->mailTitle->text());
    EXPECT_FALSE(Active(detail->nextMailBtn.Get()));
    EXPECT_TRUE(Active(detail->confirmMailBtn.Get()));
    EXPECT_FALSE(Active(detail->closeBtn.Get()));
    TapOn(detail->confirmMailBtn->gameObject());
    ASSERT_TRUE(Pump([&] { return OpenedDetail() == nullptr; }));
    // The next button claims its mail just as confirm does: 3 mails of 5 wood give 15.
    EXPECT_EQ(wood + 15, Wood());
    EXPECT_TRUE(Game().GetUnreadSysMail().empty());
}

TEST_F(MailTest, AFailedClaimLeavesTheMailUnreadAndTheCloseButtonUsable) {
    const std::int64_t gift = CreateMail("Gift", 20, {});
    FetchMails();
    // Claimed elsewhere meanwhile: the server refuses this screen's claim.
    bool elsewhere = false;
    Server().ReadMail(static_cast<int>(gift), [&elsewhere] { elsewhere = true; });
    ASSERT_TRUE(Pump([&elsewhere] { return elsewhere; }));
    // Read after the claim made elsewhere, whose wood must not count as a gain of this screen.
    const int wood = Wood();
    // The client is set back to unread while the server keeps the mail as claimed. It must happen
    // before the copies below, or the panel would get a mail already read and offer no confirm
    // button.
    Game().SetSystemMailStatus(static_cast<int>(gift), 0);

    auto data = std::make_shared<MailDetailPanelData>();
    data->systemMail = *Mail(gift);
    data->systemMailList = {*Mail(gift)};
    MailDetailPanel* detail = UIMgr::OpenPanel<MailDetailPanel>(UILevel::Level1, data);
    ASSERT_TRUE(detail);
    Step(2);
    EXPECT_FALSE(Active(detail->closeBtn.Get()));
    TapOn(detail->confirmMailBtn->gameObject());
    // An unread mail hides the close button, so its appearance is the sign that the refusal has
    // arrived.
    ASSERT_TRUE(Pump([&] { return Active(detail->closeBtn.Get()); })) << "no way out after the refusal";
    EXPECT_TRUE(OpenedDetail());
    EXPECT_EQ(0, Mail(gift)->state);
    EXPECT_EQ(wood, Wood());
    EXPECT_FALSE(Active(detail->gotMark.Get()));
    TapOn(detail->closeBtn->gameObject());
    Step(2);
    EXPECT_EQ(nullptr, UIMgr::GetPanel<MailDetailPanel>());
}

TEST_F(MailTest, AClaimThatCannotReachTheServerLeavesTheCloseButtonUsable) {
    const std::int64_t gift = CreateMail("Gift", 20, {});
    FetchMails();
    auto data = std::make_shared<MailDetailPanelData>();
    data->systemMail = *Mail(gift);
    data->systemMailList = {*Mail(gift)};
    MailDetailPanel* detail = UIMgr::OpenPanel<MailDetailPanel>(UILevel::Level1, data);
    ASSERT_TRUE(detail);
    Step(2);
    // The server stops only now, because creating and fetching the mail needed it.
    StopServer();
    TapOn(detail->confirmMailBtn->gameObject());
    ASSERT_TRUE(Pump([&] { return Active(detail->closeBtn.Get()); }));
    EXPECT_EQ(0, Mail(gift)->state);
}

// One mail's attachments and the slots expected from them. The name becomes part of the test's
// name, so it must be unique and made of letters and digits.
struct SlotCase {
    std::string name;
    std::vector<int> items;
    int wood;
    // What each slot shows: an item id, 202 for the wood, 0 when hidden.
    std::vector<int> slots;
};

class AttachmentSlotsTest : public MailTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(AttachmentSlotsTest, ItemsFillTheSlotsInOrderThenTheWoodWhenASlotIsLeft) {
    // The mail is built by hand and never claimed, so the server does not know it and only the
    // drawing is tested.
    SystemMailDetail mail;
    mail.id = 77;
    mail.title = "Slots";
    mail.validTime = 1900000000;
    mail.wood = GetParam().wood;
    for (int item : GetParam().items) mail.itemList.push_back({item, 3});
    auto data = std::make_shared<MailDetailPanelData>();
    data->systemMail = mail;
    data->systemMailList = {mail};
    engine::LogCapture log;
    MailDetailPanel* detail = UIMgr::OpenPanel<MailDetailPanel>(UILevel::Level1, data);
    ASSERT_TRUE(detail);
    Step(2);
    // Slots fill from the front, so an empty first slot means that there is nothing to show at
    // all.
    const bool any = GetParam().slots[0] != 0;
    EXPECT_EQ(any, Active(detail->systemAttachment.Get()));
    // The date stands at y = -197 when the attachments are shown and at -473 when they are not.
    EXPECT_EQ(any ? -197.0f : -473.0f,
              dynamic_cast<engine::RectTransform*>(detail->validTime->transform())->anchoredPosition().y);
    // Without attachments their whole box is off, so the single slots are not looked at.
    for (std::size_t k = 0; any && k < 3; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        MailAttItem* slot = detail->mailAttList[k].Get();
        const int shown = GetParam().slots[k];
        EXPECT_EQ(shown != 0, slot->attItemRoot->activeSelf());
        if (shown == 202) {
            EXPECT_EQ(Doc(7), slot->mailAttName->text());
            EXPECT_EQ(std::to_string(GetParam().wood), slot->mailAttNum->text());
        } else if (shown != 0) {
            // Every item was added with an amount of 3, so a 3 here tells an item from the wood,
            // whose amount is 9 in these cases.
            EXPECT_EQ("3", slot->mailAttNum->text());
        }
    }
    const auto& items = GetParam().items;
    if (std::find(items.begin(), items.end(), 99999) != items.end()) {
        EXPECT_TRUE(log.Contains("item 99999")) << "the unknown item is logged";
    }
}

// Three known items use up all three slots, so the 9 wood of that case is not drawn. An unknown
// item takes no slot: 99999 is passed over and 10002 moves up to the first.
INSTANTIATE_TEST_SUITE_P(
    Mails, AttachmentSlotsTest,
    ::testing::Values(SlotCase{"Nothing", {}, 0, {0, 0, 0}}, SlotCase{"WoodOnly", {}, 9, {202, 0, 0}},
                      SlotCase{"OneItemAndWood", {10001}, 9, {10001, 202, 0}},
                      SlotCase{"ThreeItemsAndWood", {10001, 10002, 10003}, 9, {10001, 10002, 10003}},
                      SlotCase{"AnUnknownItemIsSkipped", {99999, 10002}, 0, {10002, 0, 0}}),
    [](const auto& param) { return param.param.name; });

TEST_F(MailTest, AnOpenedLetterJumpsToItsStoryInTheAlbum) {
    // The album entry for story 101 has to exist before the jump, which is expected to lead from
    // letter 1012 to that story.
    SetCollection({Entry(101, 1)});
    AddLetter(1012, 100, 1);
    MailPanel& panel = OpenMail();
    auto* cell = CellFor<VisitorMailItem>(panel.visitorMailList, 0);
    ASSERT_TRUE(cell);
    TapOn(cell->itemRoot->gameObject());
    Step(2);
    MailDetailPanel* detail = OpenedDetail();
    ASSERT_TRUE(detail);
    TapOn(detail->checkWoodenBtn->gameObject());
    Step(2);
    // The jump closes both mail panels for good: GetPanel finds neither of them, not even hidden.
    EXPECT_EQ(nullptr, UIMgr::GetPanel<MailDetailPanel>());
    EXPECT_EQ(nullptr, UIMgr::GetPanel<MailPanel>());
    StudyPanel* album = UIMgr::GetPanel<StudyPanel>();
    ASSERT_TRUE(album);
    EXPECT_TRUE(album->gameObject()->activeSelf());
    CollectItemPanel* page = UIMgr::GetPanel<CollectItemPanel>();
    ASSERT_TRUE(page);
    EXPECT_EQ(101, page->mData->_Story.id);
    EXPECT_TRUE(page->ending2Btn->interactable());
}

}  // namespace
}  // namespace screenstest

namespace screenstest {
namespace {

TEST_F(MailTest, AMailWithoutAttachmentsIsReadWithoutTheAttachmentsToast) {
    const std::int64_t news = CreateMail("News", 0, {});
    FetchMails();
    auto data = std::make_shared<MailDetailPanelData>();
    data->systemMail = *Mail(news);
    data->systemMailList = {*Mail(news)};
    MailDetailPanel* detail = UIMgr::OpenPanel<MailDetailPanel>(UILevel::Level1, data);
    ASSERT_TRUE(detail);
    Step(2);
    EXPECT_FALSE(Active(detail->systemAttachment.Get()));
    EXPECT_EQ((engine::Vector2{524.0f, 670.0f}), detail->contentSR->sizeDelta());
    const int wood = Wood();
    TapOn(detail->confirmMailBtn->gameObject());
    ASSERT_TRUE(Pump([&] { return OpenedDetail() == nullptr; }));
    EXPECT_EQ(1, Mail(news)->state);
    EXPECT_EQ(wood, Wood());
    // The toast can be ruled out here because the wait above ended with the mail read and the
    // detail gone.
    EXPECT_FALSE(Toasted(Doc(853)));
}

TEST_F(MailTest, AnIdleMailListChangesNothingFromFrameToFrame) {
    // Each id also serves as the age, so all four letters are due and none shares its time with
    // another.
    for (int letter : {1011, 1021, 1031, 1041}) AddLetter(letter, letter);
    MailPanel& panel = OpenMail();
    StepSeconds(3.0);  // the fade is over and the list has snapped
    // Snapping must be on, otherwise the quiet frames below would say nothing about the snap code.
    ASSERT_TRUE(panel.EnableSnap);
    const std::uint64_t before = engine::UiChanges::Stamp();
    // The stamp moves with recorded interface changes, so the same value after 30 frames means
    // that none of them wrote anything.
    Step(30);
    EXPECT_EQ(before, engine::UiChanges::Stamp()) << "the snap look rewrites the cells every frame";
}

}  // namespace
}  // namespace screenstest
