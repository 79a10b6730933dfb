/*
 * Turns text into either JSON model through one shared template, so both entry points fail alike:
 * a library exception is reported without its tag, another standard exception by its own text, and
 * the caller gets an empty optional.
 */
#include "engine/json/JsonValue.h"

#include "engine/json/JsonError.h"

namespace engine::json {
namespace {

template <typename Json>
std::optional<Json> ParseAs(std::string_view text, std::string* error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = DescribeLibraryError(e);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

}  // namespace

std::optional<JsonValue> Parse(std::string_view text, std::string* error) {
    return ParseAs<JsonValue>(text, error);
}

std::optional<nlohmann::json> ParseUnordered(std::string_view text, std::string* error) {
    return ParseAs<nlohmann::json>(text, error);
}

}  // namespace engine::json
