#pragma once
// The display's current resolution. The desktop has no phone screen to ask, so
// it is a setting: a portrait phone-sized 1080 x 1920 at 60 Hz unless set.
namespace engine {

struct Resolution {
    int width = 1080;
    int height = 1920;
    int refreshRate = 60;
};

class Screen {
public:
    static Resolution CurrentResolution();
    static int Width() { return CurrentResolution().width; }
    static int Height() { return CurrentResolution().height; }
    // Sizes below 1 are refused and leave the resolution as it was.
    static bool SetResolution(const Resolution& resolution);
};

}  // namespace engine
