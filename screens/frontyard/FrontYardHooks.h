#pragma once
// What the front yard opens on other screens, installed by the game once
// those screens exist: the house, the developer panel, the tap-to-close tip
// and the old man's captions. Each is one line of wiring at start-up; until a
// hook is set its call is logged and skipped (the captions' end action still
// runs, so the visitor's arrival is never held up by a missing caption panel).
#include <functional>
#include <string>
#include <vector>

struct FrontYardHooks {
    // MainPanel on Level1 with the fade-in and a record whose OpenData is 1.
    static inline std::function<void()> openHouse;
    // GMPanel on Level2.
    static inline std::function<void()> openDeveloperPanel;
    // MessageClickTips on Level2 with the text; btnEnabled: its close button takes taps.
    static inline std::function<void(const std::string& content, bool btnEnabled)> showClickTips;
    // VoiceOverPanel on AlwayTop with the lines; onEnd runs when the captions end by themselves.
    static inline std::function<void(std::vector<std::string> lines, std::function<void()> onEnd)> showCaptions;

    static void Reset() {
        openHouse = nullptr;
        openDeveloperPanel = nullptr;
        showClickTips = nullptr;
        showCaptions = nullptr;
    }
};
