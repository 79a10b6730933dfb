#pragma once
// One HTTP exchange to make: what to send, and optionally how to consume the
// answer while it streams in (the downloader writes big bodies to a file
// instead of holding them in memory).
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpHeader {
    std::string name;
    std::string value;
};
using HttpHeaders = std::vector<HttpHeader>;

// What is known once the answer's headers are in, before its body.
struct HttpResponseHead {
    long responseCode = 0;
    std::optional<std::int64_t> contentLength;  // of this answer's body, when the server says
    std::string reasonPhrase;                   // the status line's text ("Not Found"); may be empty
    const HttpHeaders* headers = nullptr;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;  // http or https only
    // Names and values may not contain line breaks; such a request fails
    // without being sent.
    HttpHeaders headers;
    // Sent as it is with POST; a POST without a Content-Type header of its own
    // is sent as application/octet-stream.
    std::vector<std::uint8_t> body;
    // Asks for the body from this offset to its end ("Range: bytes=N-").
    std::optional<std::int64_t> rangeStart;
    bool keepAlive = true;
    // 0: no limit of our own, the exchange waits as long as the peer lets it.
    long timeoutSeconds = 0;
    // Largest piece of body handed to onBodyChunk at once; 0 keeps libcurl's.
    long receiveBufferSize = 0;

    // Both run on the HTTP worker thread, never on the main thread, and never
    // after the exchange was aborted or destroyed. Returning false stops the
    // exchange, which then ends as a network error.
    std::function<bool(const HttpResponseHead&)> onResponseHead;
    // With a chunk reader the body is handed over piece by piece and not kept
    // in the result.
    std::function<bool(std::span<const std::uint8_t>)> onBodyChunk;
};

}  // namespace engine
