/*
 * Answers questions about the device from three sources: a platform value held in this process,
 * the shape of the screen, and lists of device ids. The Android checks by form combine the first
 * two, while the iPhone and iPad checks use the ids alone. SetPlatform affects every later
 * platform answer.
 */
#include "devtools/device/KDeviceUtil.h"

#include <algorithm>

#include "engine/io/Screen.h"

namespace {

RuntimePlatform& CurrentPlatform() {
    // Created on first use and returned by reference, so the getter and the setter share one
    // value. It stays LinuxPlayer until SetPlatform is called.
    static RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    return platform;
}

bool RatioBetween(double low, double high) {
    const double ratio = KDeviceUtil::ScreenRatio();
    // Both ends are exclusive.
    return ratio > low && ratio < high;
}

template <std::size_t N>
bool Contains(const std::array<int, N>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

RuntimePlatform KDeviceUtil::Platform() { return CurrentPlatform(); }
void KDeviceUtil::SetPlatform(RuntimePlatform platform) { CurrentPlatform() = platform; }

bool KDeviceUtil::IsApplePlatform() {
    const RuntimePlatform platform = Platform();
    return platform == RuntimePlatform::IPhonePlayer || platform == RuntimePlatform::OSXEditor ||
           platform == RuntimePlatform::OSXPlayer;
}

bool KDeviceUtil::IsAndroidPlatform() { return Platform() == RuntimePlatform::Android; }

bool KDeviceUtil::IsEditor() {
    return Platform() == RuntimePlatform::OSXEditor || Platform() == RuntimePlatform::WindowsEditor;
}

double KDeviceUtil::ScreenRatio() {
    const engine::Resolution resolution = engine::Screen::CurrentResolution();
    // Long side over short side gives the same ratio in portrait and landscape: 1920 x 1080 and
    // 1080 x 1920 both give about 1.778.
    const int longSide = std::max(resolution.width, resolution.height);
    const int shortSide = std::min(resolution.width, resolution.height);
    // Avoids dividing by zero; 0.0 lies below all the ranges used here, so each resolution check
    // is then false.
    if (shortSide <= 0) return 0.0;
    return static_cast<double>(static_cast<float>(longSide) / static_cast<float>(shortSide));
}

bool KDeviceUtil::PhoneResolution() { return RatioBetween(1.7277777777777776, 1.8277777777777777); }
bool KDeviceUtil::Phone167Resolution() { return RatioBetween(1.6166666666666667, 1.7166666666666668); }
bool KDeviceUtil::Phone160Resolution() { return RatioBetween(1.55, 1.6500000000000001); }
bool KDeviceUtil::PadResolution() { return RatioBetween(1.2833333333333332, 1.3833333333333333); }

bool KDeviceUtil::IsIPhone() { return Contains(IPhoneIDs, GetDeviceID()); }
bool KDeviceUtil::IsIPad() { return Contains(IPadIDs, GetDeviceID()); }

// Every platform that is not Apple's gets "android", including the default LinuxPlayer.
std::string KDeviceUtil::GetOSSuffix() { return IsApplePlatform() ? "ios" : "android"; }

bool KDeviceUtil::IsAndroidPhone() { return IsAndroidPlatform() && PhoneResolution(); }
bool KDeviceUtil::IsAndroidPhone167() { return IsAndroidPlatform() && Phone167Resolution(); }
bool KDeviceUtil::IsAndroidPhone160() { return IsAndroidPlatform() && Phone160Resolution(); }
bool KDeviceUtil::IsAndroidPad() { return IsAndroidPlatform() && PadResolution(); }
bool KDeviceUtil::IsAndroid() { return IsAndroidPlatform(); }
