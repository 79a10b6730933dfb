#pragma once
// Records: plain structs of public fields whose names are the JSON keys.
//
//     struct Attachment { int itemid = 0; int num = 0; };
//     ENGINE_JSON_RECORD(Attachment, itemid, num)
//
// The macro goes right after the struct, in the struct's namespace. Writing
// keeps the field order. Reading is strict about types and lenient about
// presence:
//   - a key missing from the text, or holding null, leaves the field at the
//     value the record has when constructed; unknown keys are ignored;
//   - a value of the wrong type (a text for a number, a fraction or an
//     out-of-range number for an integer, a number for a boolean, ...) fails
//     the whole read with a message naming the key path;
//   - 64-bit integers are exact.
// Supported field types: bool, integers, enums (as their integer), floating
// point, std::string, std::vector of any of these, nested records, and the
// JSON model types themselves. Use engine::json::ReadRecord / WriteRecord
// (RecordSerializer.h) rather than calling the conversions directly: those
// catch every error.
#include "engine/json/JsonError.h"
#include "engine/json/JsonValue.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::json::detail {

template <typename Json>
inline constexpr bool IsJsonType = std::is_same_v<Json, nlohmann::json> || std::is_same_v<Json, nlohmann::ordered_json>;

// Where the reader is, kept on the stack and only turned into text on failure.
struct Path {
    const Path* parent = nullptr;
    std::string_view key;
    std::size_t index = 0;
    bool isIndex = false;
};

std::string RenderPath(const Path* path);
[[noreturn]] void FailType(const Path* path, std::string_view expected, nlohmann::json::value_t found);
[[noreturn]] void FailRange(const Path* path, std::string_view number, int bits, bool isSigned);
[[noreturn]] void FailOther(const Path* path, std::string_view reason);

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename Json>
class FieldReader;

// Anchor for the unqualified lookup below; records add their own by ADL.
void EngineJsonReadFields() = delete;

template <typename T, typename Json>
concept StrictRecord = requires(const FieldReader<Json>& reader, T& record) { EngineJsonReadFields(reader, record); };

template <typename Json, typename T>
void ReadValue(const Json& value, T& out, const Path* path);

template <typename Json>
class FieldReader {
public:
    FieldReader(const Json& object, const Path* path) : object_(object), path_(path) {}

    template <typename T>
    void operator()(std::string_view key, T& field) const {
        const auto it = object_.find(key);
        if (it == object_.end() || it->is_null()) return;
        const Path here{path_, key};
        ReadValue(*it, field, &here);
    }

private:
    const Json& object_;
    const Path* path_;
};

template <typename T, typename Json>
void ReadInteger(const Json& value, T& out, const Path* path) {
    constexpr int bits = std::numeric_limits<T>::digits + (std::is_signed_v<T> ? 1 : 0);
    if (value.is_number_unsigned()) {
        const auto number = value.template get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            FailRange(path, std::to_string(number), bits, std::is_signed_v<T>);
        }
        out = static_cast<T>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.template get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (number < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                number > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                FailRange(path, std::to_string(number), bits, true);
            }
        } else {
            if (number < 0) FailRange(path, std::to_string(number), bits, false);
        }
        out = static_cast<T>(number);
    } else {
        FailType(path, "an integer", value.type());
    }
}

template <typename Json, typename T>
void ReadValue(const Json& value, T& out, const Path* path) {
    if constexpr (IsJsonType<T>) {
        out = T(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) FailType(path, "a boolean", value.type());
        out = value.template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(value, out, path);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadInteger(value, raw, path);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) FailType(path, "a number", value.type());
        out = value.template get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) FailType(path, "a text", value.type());
        out = value.template get_ref<const std::string&>();
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) FailType(path, "an array", value.type());
        T items;
        items.reserve(value.size());
        std::size_t index = 0;
        for (const auto& element : value) {
            typename T::value_type item{};
            if (!element.is_null()) {
                const Path here{path, {}, index, true};
                ReadValue(element, item, &here);
            }
            items.push_back(std::move(item));
            ++index;
        }
        out = std::move(items);
    } else if constexpr (StrictRecord<T, Json>) {
        if (!value.is_object()) FailType(path, "an object", value.type());
        const FieldReader<Json> reader(value, path);
        EngineJsonReadFields(reader, out);
    } else {
        try {
            value.get_to(out);
        } catch (const nlohmann::json::exception& e) {
            FailOther(path, DescribeLibraryError(e));
        }
    }
}

}  // namespace engine::json::detail

#define ENGINE_JSON_DETAIL_WRITE_FIELD(field) engine_json_j[#field] = engine_json_t.field;
#define ENGINE_JSON_DETAIL_READ_FIELD(field) engine_json_r(#field, engine_json_t.field);

#define ENGINE_JSON_RECORD(Type, ...)                                                                          \
    template <typename EngineJson>                                                                             \
    inline void EngineJsonReadFields(const ::engine::json::detail::FieldReader<EngineJson>& engine_json_r,     \
                                     Type& engine_json_t) {                                                    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_DETAIL_READ_FIELD, __VA_ARGS__))                  \
    }                                                                                                          \
    template <typename EngineJson,                                                                             \
              ::std::enable_if_t<::engine::json::detail::IsJsonType<EngineJson>, int> = 0>                     \
    inline void to_json(EngineJson& engine_json_j, const Type& engine_json_t) {                                \
        engine_json_j = EngineJson::object();                                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_DETAIL_WRITE_FIELD, __VA_ARGS__))                 \
    }                                                                                                          \
    template <typename EngineJson,                                                                             \
              ::std::enable_if_t<::engine::json::detail::IsJsonType<EngineJson>, int> = 0>                     \
    inline void from_json(const EngineJson& engine_json_j, Type& engine_json_t) {                              \
        ::engine::json::detail::ReadValue(engine_json_j, engine_json_t, nullptr);                              \
    }
