#pragma once
// How values read in log lines: texts as they are, numbers in their shortest
// form, flags as "True" / "False", enumerations by the name their type gives
// them (a ToString found next to the type) or else by number.
#include <any>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object/Object.h"

namespace logtext {

std::string FromDouble(double value);
std::string FromAny(const std::any& value);
std::string FromObject(const engine::Object* object);

template <class T>
std::string ToLogText(const T& value) {
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, std::string>) {
        return value;
    } else if constexpr (std::is_array_v<T>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        return value ? std::string(value) : std::string();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<V, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<V>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<V>) {
        return FromDouble(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<V>) {
        if constexpr (requires { { ToString(value) } -> std::convertible_to<std::string>; }) {
            return std::string(ToString(value));
        } else {
            return std::to_string(static_cast<std::int64_t>(value));
        }
    } else if constexpr (std::is_same_v<V, std::any>) {
        return FromAny(value);
    } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<engine::Object, std::remove_pointer_t<V>>) {
        return FromObject(value);
    } else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; }) {
        return std::string(value.ToString());
    } else {
        static_assert(sizeof(V) == 0, "no log text for this type");
        return {};
    }
}

}  // namespace logtext
