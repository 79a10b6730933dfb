/*
 * Fills the desktop host's settings from a JSON file and falls back to the built-in defaults when
 * there is no text or it does not parse.
 */
#include "engine/host/DesktopHostSettings.h"

#include "engine/base/LogSink.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "engine/json/RecordSerializer.h"

namespace engine::host {

DesktopHostSettings LoadDesktopHostSettings() {
    DesktopHostSettings settings;
    const FileSystem::Path file = FileSystem::Path(Paths::PersistentDataPath()) / "desktop-host.json";
    const std::optional<std::string> text = FileSystem::ReadText(file);
    if (!text) return settings;
    // Parsed into a second object, so that a failure halfway cannot leave half-read values in the
    // defaults returned below.
    DesktopHostSettings read;
    std::string error;
    if (!json::ReadRecord(*text, read, &error)) {
        LogSink::Write(LogSeverity::Warning, "desktop-host.json not read (" + error + "); the defaults stand");
        return settings;
    }
    return read;
}

}  // namespace engine::host
