#pragma once
// The settings screens in the whole game: a guest signed in against the real
// server, the settings panel opened as the resource bar opens it. The desktop
// host lets the game notify and reports the channel the test asks for.
#include <string>

#include "BootTest.h"
#include "engine/ui/controls/Button.h"
#include "screens/settings/SettingPanel.h"

namespace settingstest {

class SettingsTest : public boottest::BootTest {
protected:
    static constexpr const char* kSupportAddress = "https://support.example/woodcarver";

    void SetUp() override;

    // What the desktop host answers, written before the next boot.
    void SetHost(int channel, bool notificationsAllowed = true);
    // A first run signed in as the guest; the player's id.
    int StartAsGuest();
    // The settings panel, opened on the dialog level.
    SettingPanel* OpenSettings();
    // Presses the button and lets the frame run.
    void Press(engine::Button* button);
    // The shown message box's text, "" when none shows.
    std::string MessageText() const;
    void AnswerMessage(bool ok);
    // Waits for the next main scene after a restart.
    bool WaitRestarted();
    // The local settings file as it stands on disk.
    std::string SettingsFile() const;
};

}  // namespace settingstest
