#pragma once
// The booted game against a server whose clock the test sets (Unix seconds,
// the players' local time being UTC), with the real-name rules on.
#include <atomic>
#include <cstdint>
#include <string>

#include "BootTest.h"
#include "framework/message/MessageBox.h"
#include "online/realname/AuthenticationPanel.h"

namespace realnametest {

inline constexpr std::int64_t kWednesdayNoon = 1709726400;  // 2024-03-06 12:00 UTC
inline constexpr std::int64_t kHour = 3600;
inline constexpr const char* kAdultNumber = "11010519491231002X";

// An identity number of someone born on birth (YYYYMMDD), with its check digit.
std::string NumberBornOn(const std::string& birth);

class RealNameFixture : public boottest::BootTest {
protected:
    void SetUp() override;
    // Starts the server with the current settings on the test's clock.
    void StartClockedServer();
    void SetServerTime(std::int64_t unixSeconds) { serverNow_.store(unixSeconds); }

    // The form when it is open and shown, else null.
    AuthenticationPanel* Form() const;
    // The message box when one shows, else null.
    const MessageBox::MsgBoxInfo* Box() const;
    bool WaitForBox(const std::string& content);
    // Closes the showing box with its OK button.
    void CloseBox();
    // Closes the box and gives the flag of the restart that asked for, -1 for none.
    int RestartFlagOnClose();
    // Types into the form and confirms.
    void Confirm(const std::string& name, const std::string& number);
    // A first run as the guest up to the form.
    bool GuestToForm();

    std::atomic<std::int64_t> serverNow_{kWednesdayNoon};
};

}  // namespace realnametest
