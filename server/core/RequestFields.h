#pragma once
// Typed reads of a request's keys. A missing or mistyped key throws
// BadRequest; the client writes an absent text as null, which reads as "".
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class RequestFields {
public:
    explicit RequestFields(const nlohmann::json& object) : object_(object) {}

    std::int32_t Int(std::string_view key) const;
    std::int64_t Long(std::string_view key) const;
    std::string Text(std::string_view key) const;

    std::optional<std::int32_t> OptionalInt(std::string_view key) const;
    std::optional<std::string> OptionalText(std::string_view key) const;

private:
    const nlohmann::json* Find(std::string_view key) const;
    const nlohmann::json& object_;
};

}  // namespace server
