#pragma once
// Event payloads: a list of values of any type. Reads are typed and never
// fail hard: a slot that is missing or holds another type gives nothing.
#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

using Payload = std::vector<std::any>;

// A pointer to the slot's value, or null when the slot is missing or of another type.
template <class T>
const T* PayloadPtr(const Payload& payload, std::size_t index) {
    if (index >= payload.size()) return nullptr;
    return std::any_cast<T>(&payload[index]);
}

template <class T>
std::optional<T> PayloadGet(const Payload& payload, std::size_t index) {
    if (const T* value = PayloadPtr<T>(payload, index)) return *value;
    if constexpr (std::is_same_v<T, std::string>) {
        // Senders often pass string literals.
        if (const char* const* text = PayloadPtr<const char*>(payload, index)) {
            return *text ? std::optional<std::string>(*text) : std::nullopt;
        }
    }
    return std::nullopt;
}

// The value, or fallback when the slot cannot be read as T.
template <class T>
T PayloadGetOr(const Payload& payload, std::size_t index, T fallback) {
    std::optional<T> value = PayloadGet<T>(payload, index);
    return value ? std::move(*value) : std::move(fallback);
}

}  // namespace engine
