#pragma once
// The folders the program reads and writes. Each can be set (tests point them
// at temporary folders; the game's start-up may point them elsewhere); an
// empty text puts the default back. Paths come without a trailing slash.
#include <string>

namespace engine {

class Paths {
public:
    // Where the player's files live across runs: settings, preferences,
    // credentials, the device id. Default: $XDG_DATA_HOME/woodcarver, else
    // ~/.local/share/woodcarver. Not created until something is written there.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // The application's own data sources (read by the developer tools).
    // Default: $WOODCARVER_APP_DATA, else "assets" under the working folder.
    static std::string ApplicationDataPath();
    static void SetApplicationDataPath(std::string path);

    // Root of the shipped resources that are loaded by path.
    // Default: $WOODCARVER_DATA_ROOT, else "data" under the working folder.
    static std::string DataRoot();
    static void SetDataRoot(std::string path);
};

}  // namespace engine
