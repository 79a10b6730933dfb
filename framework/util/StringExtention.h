#pragma once
#include <string>
#include <string_view>

class StringExtention {
public:
    static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
    static bool IsNotNullAndEmpty(std::string_view text) { return !text.empty(); }
    // The part of text after the last occurrence of mark; the whole text when mark is absent.
    static std::string FindLastIndexOfAfter(std::string_view text, std::string_view mark);
};
