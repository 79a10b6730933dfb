#pragma once
// Composite formatting of table texts: "{0}", "{1}", ... stand for the values
// in order ("{0:N}" and "{0,5}" take the value too, without the format or
// alignment), "{{" and "}}" are literal braces. A placeholder without a value
// stays in the text as written, and the caller is told.
#include <charconv>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

std::string FormatText(std::string_view pattern, std::span<const std::string> values, bool* complete = nullptr);

// The text form a value takes in a formatted text.
template <class T>
std::string FormatValue(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    } else {
        static_assert(std::is_convertible_v<const T&, std::string_view>, "format values are numbers or texts");
        return std::string(std::string_view(value));
    }
}
