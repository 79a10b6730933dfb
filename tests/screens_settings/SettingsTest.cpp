/*
 * Signs a guest in against a started server, opens the settings panel and works its buttons and
 * message boxes, running frames after each action so the test reads a settled state. SetUp writes
 * a host file for channel 0; a test that wants another answer calls SetHost again before it boots.
 */
#include "SettingsTest.h"

#include <fstream>
#include <sstream>

#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "online/boot/UIRoot.h"
#include "online/server/ServerManager.h"

namespace settingstest {

void SettingsTest::SetUp() {
    BootTest::SetUp();
    StartServer();
    SetHost(0);
}

void SettingsTest::SetHost(int channel, bool notificationsAllowed) {
    const std::filesystem::path folder = dir_ / userFolder_;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / "desktop-host.json");
    out << "{\"channel\": " << channel << ", \"notifications\": \"" << (notificationsAllowed ? "yes" : "no")
        << "\", \"supportAddress\": \"" << kSupportAddress << "\"}";
}

int SettingsTest::StartAsGuest() {
    EXPECT_TRUE(BootToButtons()) << "no sign-in buttons";
    Tap(Boot_().GuestButton);
    EXPECT_TRUE(WaitStarted()) << "the game did not start";
    return ServerManager::Instance() ? ServerManager::Instance()->UID : 0;
}

SettingPanel* SettingsTest::OpenSettings() {
    UIMgr::OpenPanel("SettingPanel", UILevel::Level2);
    app_->StepFrames(2);
    return UIMgr::GetPanel<SettingPanel>();
}

void SettingsTest::Press(engine::Button* button) {
    ASSERT_TRUE(button) << "no such button";
    button->Press();
    app_->StepFrames(1);
}

// An empty string also comes back when a box is shown without a current message, so it does not
// prove that no box is up.
std::string SettingsTest::MessageText() const {
    if (!MessageBox::IsShow()) return "";
    const MessageBox* box = MessageBox::MessageBoxInstance();
    return box && box->Current() ? box->Current()->mContentTxt : "";
}

void SettingsTest::AnswerMessage(bool ok) {
    MessageBox* box = MessageBox::MessageBoxInstance();
    ASSERT_TRUE(box && MessageBox::IsShow()) << "no message box";
    if (ok) {
        box->OnOKBtnClick();
    } else {
        box->OnCancelBtnClick();
    }
    app_->StepFrames(1);
}

// The old root is remembered at the moment of the call. Call this while the old scene still
// stands: a new root already in place would be taken for the old one.
bool SettingsTest::WaitRestarted() {
    const UIRoot* before = UIRoot::Instance();
    return Pump([before] { return UIRoot::Instance() && UIRoot::Instance() != before; });
}

std::string SettingsTest::SettingsFile() const {
    std::ifstream in(dir_ / userFolder_ / "TGameSave" / "GameInnerSetting.bytes");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace settingstest
