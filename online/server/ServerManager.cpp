/*
 * Holds the client's common ground: the live-instance pointer, the thin calls into the cipher
 * library, and the address, headers and device id that describe this build. Each of those three
 * reads GameSetting when it exists and falls back to built-in constants when it does not, so they
 * also work before the settings are loaded.
 */
#include "online/server/ServerManager.h"

#include "core/settings/BuildSettings.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/GameSetting.h"
#include "core/settings/PlatformHooks.h"
#include "core/tables/DocModel.h"
#include "engine/crypto/CryptoPlugin.h"
#include "engine/io/Device.h"

void ServerManager::Awake() { instance_ = this; }

void ServerManager::OnDestroy() {
    // If a newer manager has already woken, instance_ points to it, and the older one's
    // destruction must not clear it.
    if (instance_.Get() == this) instance_ = nullptr;
}

int ServerManager::getSign(char* out, const char* nonce, const char* timestamp, int capacity) {
    return engine::crypto::getSign(out, nonce, timestamp, capacity);
}

int ServerManager::encryptMsg(std::uint8_t* out, std::span<const std::uint8_t> key, const char* text, int length) {
    return engine::crypto::encryptMsg(out, key.data(), static_cast<int>(key.size()), text, length);
}

int ServerManager::decryptMsg(std::uint8_t* out, std::span<const std::uint8_t> key, const std::uint8_t* data,
                              int length) {
    // The cipher reads exactly a full key; a key of another size never got
    // past encryptMsg, but an answer must not be opened with one either.
    if (key.size() != engine::crypto::kKeyBytes) return engine::crypto::kErrorKeyLength;
    // Unlike encryptMsg, this call passes no key size, so the library cannot notice a short key;
    // the check above has to come first.
    return engine::crypto::decryptMsg(out, key.data(), data, length);
}

int ServerManager::getVersion() { return engine::crypto::getVersion(); }

std::optional<std::vector<std::uint8_t>> ServerManager::StringToByteArray(std::string_view hex) {
    return engine::crypto::FromHex(hex);
}

std::string ServerManager::ByteArrayToString(std::span<const std::uint8_t> bytes) {
    return engine::crypto::ToHex(bytes);
}

std::string ServerManager::Host() const {
    if (const GameSetting* settings = GameSetting::Instance()) return settings->HOST;
    return std::string(kServerHost);
}

// Without settings the channel goes out as "0" and the version as kAppVersion; the language has no
// fallback because its settings object is returned by reference.
engine::HttpHeaders ServerManager::GameHeaders() const {
    const GameSetting* settings = GameSetting::Instance();
    engine::HttpHeaders headers;
    headers.push_back({"appver", settings ? settings->Version : std::string(kAppVersion)});
    headers.push_back({"channel", std::to_string(settings ? settings->channelType : 0)});
    headers.push_back({"language", std::to_string(GameInnerSetting::Instance().Language())});
    return headers;
}

std::string ServerManager::AppUUID() const {
    if (const GameSetting* settings = GameSetting::Instance()) return settings->AppUUID();
    // Platform, name of channel 0 and version, joined by underscores. It holds nothing particular
    // to one device.
    return engine::Device::PlatformName() + "_" + PlatformHooks::ChannelName(0) + "_" + std::string(kAppVersion);
}

void ServerManager::ReportNetworkError() const {
    if (!GetCipherErrACT) return;
    // A copy: the hook may tear the game down, and this component with it.
    const auto hook = GetCipherErrACT;
    hook(DocModel::Instance().GetDocFastById(kNetworkErrorDoc));
}
