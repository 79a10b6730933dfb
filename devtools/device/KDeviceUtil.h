#pragma once
// Device and screen-shape checks. The platform is the desktop player unless a
// test or a tool sets another; the screen ratio is the long side over the
// short side of the current screen resolution. No device model number is
// known here, so the iPhone and iPad tables never match.
#include <array>
#include <string>

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, WindowsEditor, OSXEditor, OSXPlayer, IPhonePlayer, Android };

class KDeviceUtil {
public:
    static constexpr std::array<int, 17> IPhoneIDs{1, 2, 3, 8, 10, 11, 13, 17, 18, 21, 22, 25, 26, 29, 31, 32, 10001};
    static constexpr std::array<int, 13> IPadIDs{7, 10, 12, 15, 16, 19, 20, 24, 25, 27, 28, 30, 10002};

    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);

    static bool IsApplePlatform();
    static bool IsAndroidPlatform();
    static bool IsEditor();
    // Long side / short side strictly within 0.05 of 16:9, 5:3, 16:10 and 4:3.
    static bool PhoneResolution();
    static bool Phone167Resolution();
    static bool Phone160Resolution();
    static bool PadResolution();
    static int GetDeviceID() { return -100; }
    static bool IsIPhone();
    static bool IsIPad();
    static std::string GetOSSuffix();
    static bool IsAndroidPhone();
    static bool IsAndroidPhone167();
    static bool IsAndroidPhone160();
    static bool IsAndroidPad();
    static bool IsAndroid();
    static void Vibrate() {}

    // The screen's long side divided by its short side.
    static double ScreenRatio();
};
