#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/util/DateTime.h"
#include "engine/crypto/CryptoPlugin.h"
#include "engine/json/RecordSerializer.h"
#include "engine/net/HttpClient.h"
#include "framework/log/Log.h"
#include "online/server/PlayTimeRefusal.h"
#include "online/server/ServerAnswer.h"
#include "online/server/ServerManager.h"
#include "online/server/TransportSettings.h"
#include "online/server/getCipherRsp.h"

namespace {

constexpr long kStatusOk = 200;
// The server knows no session by this key: it never issued it, the session
// expired, or the server restarted.
constexpr long kStatusUnknownKey = 403;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// What went wrong with an exchange that got no usable answer.
std::string ErrorText(const engine::HttpResult& result) {
    if (!result.error.empty()) return result.error;
    return "HTTP " + std::to_string(result.responseCode);
}

void Deliver(const ServerManager::TextCallback& callback, const std::string& text) {
    if (callback) callback(text);
}

void EnsureSigningSecret() {
    if (engine::crypto::IsConfigured()) return;
    engine::crypto::Configure(engine::crypto::CryptoSettings{std::string(TransportSettings::SigningSecret())});
}

// The key from a key answer's text; nothing, with the reason, when the answer
// holds none the cipher can use. The reason never quotes the key.
std::optional<std::vector<std::uint8_t>> KeyFromAnswer(const std::string& text, std::string& reason) {
    getCipherRsp answer;
    if (!engine::json::ReadRecord(text, answer, &reason)) return std::nullopt;
    if (answer.cipher.empty()) {
        reason = "the answer holds no key";
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> key = ServerManager::StringToByteArray(answer.cipher);
    if (!key) {
        reason = "the key is not an even number of hexadecimal digits";
        return std::nullopt;
    }
    // Every request would fail to encipher with a key of another size, and a
    // held key is only ever replaced by a good one: refuse it here instead.
    if (key->size() != engine::crypto::kKeyBytes) {
        reason = "the key is " + std::to_string(key->size()) + " bytes, not " +
                 std::to_string(engine::crypto::kKeyBytes);
        return std::nullopt;
    }
    return key;
}

}  // namespace

void ServerManager::Send(std::string request, std::string endpoint, TextCallback callback) {
    const engine::RoutineHandle handle =
        StartCoroutine(SendAndRecv(std::move(request), std::move(endpoint), std::move(callback)));
    if (!handle.IsValid()) Log::E("ServerManager is inactive; the request was not sent");
}

engine::Routine ServerManager::SendAndRecv(std::string request, std::string endpoint, TextCallback callback) {
    if (!cipher) {
        bool keyFailed = false;
        co_await RequestCipher([&keyFailed] { keyFailed = true; });
        if (keyFailed) {
            Deliver(callback, "");
            co_return;
        }
    }
    if (!cipher) co_await engine::WaitUntil{[] { return cipher.has_value(); }};

    // The answer is sealed with the key this request went out with; a key
    // that arrives meanwhile for another request must not be used to open it.
    const std::vector<std::uint8_t> key = *cipher;
    if (request.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - engine::crypto::kRequestOverhead)) {
        Log::E("encryptMsg error, returned " + std::to_string(engine::crypto::kErrorArgument));
        Deliver(callback, "");
        co_return;
    }
    const int length = static_cast<int>(request.size());
    std::vector<std::uint8_t> body(request.size() + engine::crypto::kRequestOverhead);
    const int sealed = encryptMsg(body.data(), key, request.c_str(), length);
    if (sealed != 0) {
        Log::E("encryptMsg error, returned " + std::to_string(sealed));
        Deliver(callback, "");
        co_return;
    }

    const engine::HttpExchangePtr exchange =
        engine::HttpClient::Instance().Post(Host() + endpoint, std::move(body), GameHeaders());
    co_await exchange;

    const engine::HttpResult& result = exchange->Result();
    if (!result.networkError && result.responseCode == kStatusUnknownKey && cipher == key) {
        // Held on, the key would fail every later request too; without it the
        // next request fetches a new one. A key another request has stored
        // meanwhile stays.
        cipher.reset();
        Log::W("the server no longer knows the cipher key; the next request fetches a new one");
    }
    if (result.networkError || result.IsHttpError()) {
        ReportNetworkError();
        Log::E("send msg error, server return : " + ErrorText(result));
        Deliver(callback, std::string(ServerAnswer::kRetry));
        co_return;
    }
    if (result.responseCode != kStatusOk) {
        ReportNetworkError();
        Log::E("send msg error, server returned status code: " + std::to_string(result.responseCode));
        Deliver(callback, "");
        co_return;
    }

    const std::vector<std::uint8_t>& received = result.body;
    int opened = engine::crypto::kErrorTooShort;
    std::vector<std::uint8_t> plain;
    if (received.size() >= static_cast<std::size_t>(engine::crypto::kAnswerOverhead) &&
        received.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        plain.resize(received.size() - engine::crypto::kAnswerOverhead);
        opened = decryptMsg(plain.data(), key, received.data(), static_cast<int>(received.size()));
    }
    if (opened != 0) {
        Log::E("decryptMsg error, returned " + std::to_string(opened));
        Deliver(callback, "");
        co_return;
    }
    std::string answer = ServerAnswer::DecodeText(plain);
    if (const PlayTimeRefusal::Notice& notice = PlayTimeRefusal::Get()) {
        if (const std::optional<PlayTimeRefusal::States> states = PlayTimeRefusal::Read(answer)) {
            Log::W(endpoint + " refused: outside the allowed play time");
            notice(*states);
            co_return;
        }
    }
    Deliver(callback, answer);
}

engine::Routine ServerManager::RequestCipher(std::function<void()> errorAction) {
    EnsureSigningSecret();
    const auto now = static_cast<std::int32_t>(engine::DateTime::UtcNowUnixSeconds());
    const std::string timestamp = std::to_string(now);
    const std::string nonce(TransportSettings::KeyRequestNonce());
    char sign[engine::crypto::kSignCapacity] = {};
    getSign(sign, nonce.c_str(), timestamp.c_str(), engine::crypto::kSignCapacity);
    sign[engine::crypto::kSignCapacity - 1] = '\0';

    // Joined by hand: the nonce is letters and the signature hexadecimal
    // digits, so nothing needs escaping.
    const std::string body =
        "{\"nonce\":\"" + nonce + "\",\"timestamp\":" + timestamp + ",\"sign\":\"" + std::string(sign) + "\"}";
    const std::string url = Host() + "getCipher";
    Log::I(url);
    const engine::HttpExchangePtr exchange = engine::HttpClient::Instance().Post(url, Bytes(body));
    co_await exchange;

    const engine::HttpResult& result = exchange->Result();
    if (result.networkError) {
        ReportNetworkError();
        if (errorAction) errorAction();
        Log::E("request cipher error, server return : " + ErrorText(result));
        co_return;
    }
    if (result.responseCode == kStatusOk) {
        std::string reason;
        if (std::optional<std::vector<std::uint8_t>> key = KeyFromAnswer(result.BodyText(), reason)) {
            cipher = std::move(*key);
            co_return;
        }
        Log::E("cipher answer not usable: " + reason);
    }
    ReportNetworkError();
    if (errorAction) errorAction();
    Log::E("request cipher error, server returned status code: " + std::to_string(result.responseCode));
}

void ServerManager::ReqSetting(std::function<void(const getSettingRsp&)> callback) {
    const engine::RoutineHandle handle = StartCoroutine(RequestSetting(std::move(callback)));
    if (!handle.IsValid()) Log::E("ServerManager is inactive; the request was not sent");
}

engine::Routine ServerManager::RequestSetting(std::function<void(const getSettingRsp&)> callback) {
    const std::string appUuid = AppUUID();
    Log::I(appUuid);
    engine::HttpHeaders headers = GameHeaders();
    headers.push_back({"appuuid", appUuid});
    const engine::HttpExchangePtr exchange =
        engine::HttpClient::Instance().Get(Host() + "setting", std::move(headers));
    co_await exchange;

    const engine::HttpResult& result = exchange->Result();
    if (result.networkError) {
        ReportNetworkError();
        Log::E("request cipher error, server return : " + ErrorText(result));
        co_return;
    }
    if (result.responseCode != kStatusOk) {
        ReportNetworkError();
        Log::E("request cipher error, server returned status code: " + std::to_string(result.responseCode));
        co_return;
    }
    const std::string text = result.BodyText();
    Log::I(text);
    getSettingRsp switches;
    std::string reason;
    if (!engine::json::ReadRecord(text, switches, &reason)) {
        // The boot screen waits for this answer; without the hook it would wait forever.
        ReportNetworkError();
        Log::E("setting answer cannot be read: " + reason);
        co_return;
    }
    SwitchRsp = std::move(switches);
    if (callback) callback(SwitchRsp);
}
