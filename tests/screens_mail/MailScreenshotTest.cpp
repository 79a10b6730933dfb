// The mail list, a letter being opened, a letter and a system mail with
// attachments, drawn in each language.
#include "ScreenshotFixture.h"

#if WOODCARVER_SCREENS_SCREENSHOTS
#include "framework/manager/UIMgr.h"
#include "screens/mail/MailDetailPanel.h"
#include "screens/mail/MailItems.h"
#include "screens/mail/MailPanel.h"

namespace screenstest {
namespace {

// Draws the mail list, the opening view and the detail panel in three languages and checks that
// their main texts and buttons leave ink. Each test fills the mailbox first, opens a panel, lets
// its animation run with StepSeconds, saves the picture and only then measures.
class MailShots : public ScreensScreenshot {};

TEST_P(MailShots, TheLettersAndOneBeingOpened) {
    SetAdReady(true);
    AddLetter(1011, 300);
    AddLetter(1021, 200, 1);
    AddLetter(1031, 100);
    // The third argument 1 marks a letter as opened. With the latest first, 1051 (age 50, opened)
    // is at index 0 and 1031 (age 100, sealed) at index 1, which is why index 1 is tapped below.
    AddLetter(1051, 50, 1);
    MailPanel* panel = UIMgr::OpenPanel<MailPanel>(UILevel::Level1);
    ASSERT_TRUE(panel);
    StepSeconds(1.0);
    Save("mail_letters");
    auto* first = dynamic_cast<VisitorMailItem*>(panel->visitorMailList->ShownCellByItemIndex(0));
    ASSERT_TRUE(first);
    EXPECT_GT(InkIn(first->title->gameObject()), 60) << "the letter's title is not drawn";
    auto* sealed = dynamic_cast<VisitorMailItem*>(panel->visitorMailList->ShownCellByItemIndex(1));
    ASSERT_TRUE(sealed);
    TapOn(sealed->itemRoot->gameObject());
    StepSeconds(1.8);
    Save("mail_opening");
    EXPECT_GT(InkIn(panel->destroyBtn->gameObject()), 60) << "the tear button has no caption";
    EXPECT_GT(InkIn(panel->openBtn->gameObject()), 60) << "the advertisement button has no caption";
}

TEST_P(MailShots, ALetterAndASystemMailWithAttachments) {
    auto letter = std::make_shared<MailDetailPanelData>();
    letter->visitorMailId = 1011;
    letter->showJumpBtn = true;
    MailDetailPanel* detail = UIMgr::OpenPanel<MailDetailPanel>(UILevel::Level1, letter);
    ASSERT_TRUE(detail);
    StepSeconds(1.0);
    Save("mail_letter");
    EXPECT_GT(InkIn(detail->mailContent->gameObject()), 200) << "the letter's text is not drawn";
    UIMgr::ClosePanel<MailDetailPanel>();
    // The letter's panel gets two frames to go before the same panel type is opened again with a
    // system mail.
    Step(2);

    CreateMail(GetParam() == 0 ? "A gift for the workshop" : "给工坊的礼物", 25, {{10001, 2}});
    CreateMail("Two", 0, {});
    FetchMails();
    auto mail = std::make_shared<MailDetailPanelData>();
    // With the newest mail first, back() is the gift, created before "Two". As the last of its
    // list it shows the confirm button and not the next button, and the last ink check needs that.
    mail->systemMail = Game().GetUnreadSysMail().back();
    mail->systemMailList = Game().GetUnreadSysMail();
    detail = UIMgr::OpenPanel<MailDetailPanel>(UILevel::Level1, mail);
    ASSERT_TRUE(detail);
    StepSeconds(1.0);
    Save("mail_system");
    EXPECT_GT(InkIn(detail->validTime->gameObject()), 60) << "the date is not drawn";
    EXPECT_GT(InkIn(detail->confirmMailBtn->gameObject()), 60);
}

INSTANTIATE_TEST_SUITE_P(Languages, MailShots, ::testing::Values(0, 1, 2), LanguageCaseName);

}  // namespace
}  // namespace screenstest
#endif
