#pragma once
// Any enumeration or integer works as an event id: the bus keys on its
// 32-bit value and names it in warnings by the enumeration's ToString when
// the type has one.
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

template <class E>
concept EventIdType = std::is_enum_v<E> || std::is_integral_v<E>;

template <EventIdType E>
int EventKey(E id) {
    return static_cast<int>(static_cast<std::int32_t>(id));
}

template <EventIdType E>
std::string EventIdText(E id) {
    if constexpr (std::is_enum_v<E>) {
        if constexpr (requires { { ToString(id) } -> std::convertible_to<std::string>; }) {
            return std::string(ToString(id));
        } else {
            return std::to_string(EventKey(id));
        }
    } else {
        return std::to_string(EventKey(id));
    }
}
