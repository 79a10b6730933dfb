#pragma once
// UTF-8 to code points and back. Malformed bytes become U+FFFD one byte at a
// time, so a broken text still shows and counts predictably.
#include <string>
#include <string_view>

namespace engine::Utf8 {

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);
void Append(std::string& out, char32_t codePoint);
// Number of code points.
int Length(std::string_view text);
// East Asian wide characters (CJK ideographs, kana, hangul, full-width forms).
bool IsWide(char32_t codePoint);

}  // namespace engine::Utf8
