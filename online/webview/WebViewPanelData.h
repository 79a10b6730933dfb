#pragma once
#include <string>

#include "framework/panel/IUIData.h"

class WebViewPanelData : public UIPanelData {
public:
    std::string Url;  // the page address
};
