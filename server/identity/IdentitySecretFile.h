#pragma once
// The identity provider's secret when the settings give none: made once from
// a random source and kept in a file of its own, readable by the server's
// user only, so tokens stay valid across restarts and no secret ships with
// the program.
#include <filesystem>
#include <optional>
#include <string>

namespace server::identity {

// The file's secret, or a new one written to it when it does not exist;
// nothing (with a logged reason) when it can be neither read nor made.
std::optional<std::string> LoadOrCreateSecret(const std::filesystem::path& file);

}  // namespace server::identity
