#pragma once
// The sign-in panel the game manager opens on the top-menu level when it
// wakes. It is an empty shell: its buttons do nothing, and every sign-in
// lives on the boot screen.
#include "framework/panel/UIPanel.h"

class LoginPanel : public UIPanel {
public:
    static constexpr const char* NAME = "LoginPanel";

protected:
    // The game sends this panel no messages.
    void ProcessMsg(int eventId, const engine::Payload& param) override;
};
