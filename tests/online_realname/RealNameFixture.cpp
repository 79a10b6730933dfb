/*
 * Sets up the real-name rules and a server on a clock the test can move, then offers helpers that
 * read and operate the form and the message box. Tests change settings_ after SetUp and before
 * StartClockedServer. The helpers look the panel and box up again on every call, so they stay
 * usable across a restart of the game.
 */
#include "RealNameFixture.h"

#include "engine/io/PreferenceStore.h"
#include "framework/manager/UIMgr.h"
#include "server/storage/SqliteStorage.h"

namespace realnametest {

// Expects exactly eight digits, which make 17 with the fixed parts. The weighted sum modulo 11
// picks the last character: "20100101" sums to 71, 71 % 11 is 5, and index 5 holds '7', giving
// 110105201001010037.
std::string NumberBornOn(const std::string& birth) {
    const std::string first17 = "110105" + birth + "003";
    static constexpr int kWeights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (std::size_t i = 0; i < 17; ++i) sum += (first17[i] - '0') * kWeights[i];
    return first17 + "10X98765432"[sum % 11];
}

void RealNameFixture::SetUp() {
    BootTest::SetUp();
    settings_.playTime.realNameRequired = true;
    settings_.playTime.utcOffsetMinutes = 0;
    settings_.playTime.guestTrialMinutes = 60;
    settings_.playTime.minorWeekdayMinutes = 90;
    settings_.playTime.curfewStartHour = 22;
    settings_.playTime.curfewEndHour = 8;
    // The client signs its key requests with the real time; the server's is the test's.
    settings_.cipherTimestampWindowSeconds = 20 * 365 * 24 * 3600;
    // Tests move the server's clock by hours at once, and a long idle limit keeps sessions alive
    // over such jumps.
    settings_.sessionIdleSeconds = 365 * 24 * 3600;
}

void RealNameFixture::StartClockedServer() {
    server_ = std::make_unique<server::GameServer>(
        settings_, std::make_unique<server::SqliteStorage>(settings_.databasePath, settings_.sqliteSynchronous),
        [this] { return serverNow_.load(); });
    std::string error;
    ASSERT_TRUE(server_->Start(error)) << error;
    port_ = server_->Port();
}

AuthenticationPanel* RealNameFixture::Form() const {
    AuthenticationPanel* form = UIMgr::GetPanel<AuthenticationPanel>();
    return form && form->gameObject() && form->gameObject()->activeInHierarchy() ? form : nullptr;
}

const MessageBox::MsgBoxInfo* RealNameFixture::Box() const {
    const MessageBox* box = MessageBox::MessageBoxInstance();
    return box && MessageBox::IsShow() ? box->Current() : nullptr;
}

bool RealNameFixture::WaitForBox(const std::string& content) {
    return Pump([&] { return Box() && Box()->mContentTxt == content; });
}

void RealNameFixture::CloseBox() {
    if (MessageBox* box = MessageBox::MessageBoxInstance()) box->OnOKBtnClick();
}

int RealNameFixture::RestartFlagOnClose() {
    // The boot screen of the next start resets the flag: read it before that runs.
    engine::PreferenceStore::Default().SetInt("restartGame", -1);
    const std::size_t restarts = log_.Count("RestartGame RestartGame");
    CloseBox();
    const int flag = engine::PreferenceStore::Default().GetInt("restartGame", -1);
    return log_.Count("RestartGame RestartGame") > restarts ? flag : -1;
}

void RealNameFixture::Confirm(const std::string& name, const std::string& number) {
    AuthenticationPanel* form = Form();
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(form);
    form->idName->SetText(name);
    form->idCard->SetText(number);
    Tap(form->confirmBtn);
}

bool RealNameFixture::GuestToForm() {
    if (!BootToButtons()) return false;
    Tap(Boot_().GuestButton);
    return Pump([this] { return Form() != nullptr; });
}

}  // namespace realnametest
