#pragma once
// Account passwords are kept only as libsodium's Argon2id hash strings.
#include <optional>
#include <string>
#include <string_view>

namespace server {

std::optional<std::string> HashPassword(std::string_view password);
bool VerifyPassword(std::string_view hash, std::string_view password);

}  // namespace server
