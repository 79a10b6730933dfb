#pragma once
// What an opener hands the waiting overlay.
#include <functional>
#include <string>

#include "framework/panel/IUIData.h"

class ServerLoadingPanelData : public UIPanelData {
public:
    // Shown instead of the template's text when not empty.
    std::string text;
    // Seconds until the overlay closes itself; 0 means 30.
    int duration = 0;
    // Runs whenever the overlay is hidden or closed, the time-out included.
    std::function<void()> callback;
    // Runs when the duration has passed, before the overlay closes.
    std::function<void()> timeoutCallback;
};
