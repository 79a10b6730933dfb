#pragma once
// The screens the boot screen opens when the game starts live in a later
// layer, which installs an opener for each by panel name at start-up:
//   BootScreens::Install("OutSidePanel", [](UILevel level, bool fade) {
//       UIMgr::OpenPanel<OutSidePanel>(level, nullptr, {}, {}, fade); });
// The boot screen opens "GuidePanel" (level Guide), "ResToolPanel"
// (TopMenu), and then "OutSidePanel" or "MainPanel" (Level1). A screen
// without an opener is logged and skipped, so the start still completes.
#include <functional>
#include <string>
#include <string_view>

#include "framework/layer/UILevel.h"

class BootScreens {
public:
    using Opener = std::function<void(UILevel level, bool fade)>;

    static constexpr std::string_view kGuide = "GuidePanel";
    static constexpr std::string_view kResTool = "ResToolPanel";
    static constexpr std::string_view kOutSide = "OutSidePanel";
    static constexpr std::string_view kMain = "MainPanel";

    // Replaces the opener of that name; an empty one removes it.
    static void Install(std::string name, Opener opener);
    static bool Has(std::string_view name);
    // False (and a log line) when there is no opener.
    static bool Open(std::string_view name, UILevel level, bool fade = true);
    static void Reset();
};
