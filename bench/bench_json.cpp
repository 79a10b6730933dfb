// The request writer against the library's own dump, on what the game sends:
// a request of about twenty members with some Chinese text, and a save request
// carrying a 4 KB slot text as an escaped string.
#include "engine/json/JsonWriter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using engine::json::JsonValue;

// The values cover the writer's different paths: negative and 64-bit integers, null, a boolean,
// multi-byte text, and a note whose line break, tab and quotes must be escaped.
JsonValue RequestSized() {
    JsonValue request;
    request["uid"] = 1234567;
    request["imei"] = "3f2a9c0d5e6b7a8190fedcba12345678";
    request["req_time"] = std::int64_t{638412345678901234};
    request["nickname"] = "\xE8\x80\x81\xE6\x9C\xA8\xE5\x8C\xA0";  // 老木匠
    request["channel"] = 3;
    request["language"] = 1;
    request["appver"] = "1.0.7";
    request["woodId"] = 1001;
    request["perfumeId"] = 2003;
    request["itemId"] = -1;
    request["season"] = 2;
    request["count"] = 1;
    request["price"] = 350;
    request["story"] = "\xE9\x9B\xA8\xE5\xA4\x9C\xE7\x9A\x84\xE8\xAE\xBF\xE5\xAE\xA2 / a visitor on a rainy night";
    request["openid"] = "o_8fA2kLmQ9xZ";
    request["token"] = nullptr;
    request["first"] = true;
    request["ad_count"] = 4;
    request["order"] = "ORD-20240101-000042";
    request["note"] = "line one\nline two\t\"quoted\"";
    return request;
}

// Entries are added until the text has reached size, so the result is a little longer than asked:
// by at most one entry and the closing two characters. A size of zero gives an empty list.
std::string SaveText(std::size_t size) {
    std::string text = "{\"collectList\":[";
    for (int i = 0; text.size() < size; ++i) {
        if (i > 0) text += ',';
        text += "{\"storyId\":" + std::to_string(10000 + i) +
                ",\"count\":2,\"isnew\":false,\"isadv\":true,\"note\":\"\xE6\x95\x85\xE4\xBA\x8B\"}";
    }
    text += "]}";
    return text;
}

// The slot text goes in as a string, not as nested JSON, so every quote inside it has to be
// escaped on writing.
JsonValue SaveRequest() {
    JsonValue request;
    request["uid"] = 1234567;
    request["imei"] = "3f2a9c0d5e6b7a8190fedcba12345678";
    request["type"] = 5;
    request["saveData"] = SaveText(4096);
    request["req_time"] = std::int64_t{638412345678901234};
    return request;
}

// The value is built once by the caller, outside the timed loop. Throughput counts the bytes
// written, not the size of the value in memory.
void WriteCompact(benchmark::State& state, const JsonValue& value) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = engine::json::WriteCompact(value);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void LibraryDump(benchmark::State& state, const JsonValue& value, bool ensureAscii) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        // An indent of -1 gives the compact form, and the replace handler substitutes invalid
        // UTF-8 instead of throwing.
        const std::string text = value.dump(-1, ' ', ensureAscii, JsonValue::error_handler_t::replace);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_Request_WriteCompact(benchmark::State& state) { WriteCompact(state, RequestSized()); }
void BM_Request_LibraryDumpUtf8(benchmark::State& state) { LibraryDump(state, RequestSized(), false); }
void BM_Request_LibraryDumpAscii(benchmark::State& state) { LibraryDump(state, RequestSized(), true); }
void BM_Save4K_WriteCompact(benchmark::State& state) { WriteCompact(state, SaveRequest()); }
void BM_Save4K_LibraryDumpUtf8(benchmark::State& state) { LibraryDump(state, SaveRequest(), false); }
void BM_Save4K_LibraryDumpAscii(benchmark::State& state) { LibraryDump(state, SaveRequest(), true); }

BENCHMARK(BM_Request_WriteCompact);
BENCHMARK(BM_Request_LibraryDumpUtf8);
BENCHMARK(BM_Request_LibraryDumpAscii);
BENCHMARK(BM_Save4K_WriteCompact);
BENCHMARK(BM_Save4K_LibraryDumpUtf8);
BENCHMARK(BM_Save4K_LibraryDumpAscii);

}  // namespace

BENCHMARK_MAIN();
