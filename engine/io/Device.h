#pragma once
// What the program may ask about the machine it runs on. On the desktop these
// are stand-ins for a phone's answers: real where the desktop has them
// (operating system, memory), fixed or settable where it has not.
#include <string>

namespace engine {

enum class NetworkReachability {
    NotReachable,
    ViaMobileData,
    ViaLocalNetwork,  // Wi-Fi or cable
};

class Device {
public:
    // 32 lower-case hex digits, drawn from a random source on first use and
    // kept in "device-id" in the persistent data folder, so it stays the same
    // across runs. A damaged file is replaced by a new identifier.
    static std::string UniqueIdentifier();

    static std::string Model();                  // the machine's product name, else "Desktop"
    static std::string Type();                   // "Desktop"
    static std::string OperatingSystem();        // e.g. "Linux 6.1.0-18-amd64"
    static std::string OperatingSystemFamily();  // "Linux"
    static int SystemMemorySizeMB();
    // The game builds "<platform>_<channel>_<version>" from it.
    static std::string PlatformName();  // "Linux"

    // The desktop is taken to be on a local network; tests script the rest.
    static NetworkReachability Reachability();
    static void SetReachability(NetworkReachability reachability);
};

}  // namespace engine
