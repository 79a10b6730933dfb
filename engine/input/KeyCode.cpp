/*
 * Translates between key names and KeyCode values in both directions. Digits, letters and function
 * keys are computed from their offset within a run of enumerators, so those runs in KeyCode must
 * stay unbroken and in order. The other keys come from one table that both functions read, where
 * several names may share a key.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

struct NamedKey {
    std::string_view name;
    KeyCode key;
};

// Order matters: KeyName gives the first name listed for a key, so Return reads "return" and not
// "enter". Names must be lower case, since KeyFromName lowers its input before comparing.
constexpr std::array<NamedKey, 20> kSpecial{{
    {"space", KeyCode::Space},         {"return", KeyCode::Return},       {"enter", KeyCode::Return},
    {"escape", KeyCode::Escape},       {"back", KeyCode::Escape},         {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},             {"delete", KeyCode::Delete},       {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow},    {"up", KeyCode::UpArrow},          {"down", KeyCode::DownArrow},
    {"leftshift", KeyCode::LeftShift}, {"rightshift", KeyCode::RightShift}, {"shift", KeyCode::LeftShift},
    {"leftctrl", KeyCode::LeftControl}, {"rightctrl", KeyCode::RightControl}, {"ctrl", KeyCode::LeftControl},
    {"esc", KeyCode::Escape},          {"del", KeyCode::Delete},
}};

}  // namespace

KeyCode KeyFromName(std::string_view name) {
    std::string lower;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower.size() == 1) {
        const char c = lower[0];
        // '7' is 7 past '0', which gives Alpha0 + 7, or Alpha7.
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c == ' ') return KeyCode::Space;
    }
    // A lone "f" was already taken as the letter above. "f12" builds 1, then 12, and gives F1 +
    // 11; "f1x" resets to 0 and, like "f13", falls through to the table and ends as None.
    if (lower.size() >= 2 && lower[0] == 'f') {
        int number = 0;
        for (std::size_t i = 1; i < lower.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(lower[i]))) {
                number = 0;
                break;
            }
            number = number * 10 + (lower[i] - '0');
        }
        if (number >= 1 && number <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + number - 1);
    }
    for (const auto& entry : kSpecial) {
        if (entry.name == lower) return entry.key;
    }
    return KeyCode::None;
}

std::string_view KeyName(KeyCode key) {
    // Built once and kept until the program ends, so the views returned below stay valid.
    static const std::array<std::string, static_cast<std::size_t>(KeyCode::Count)> names = [] {
        std::array<std::string, static_cast<std::size_t>(KeyCode::Count)> n{};
        n[0] = "none";
        static constexpr std::string_view kDigits = "0123456789";
        static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
        static constexpr std::array<std::string_view, 12> kFunction{"f1", "f2", "f3", "f4",  "f5",  "f6",
                                                                    "f7", "f8", "f9", "f10", "f11", "f12"};
        for (std::size_t i = 0; i < kDigits.size(); ++i) {
            n[static_cast<std::size_t>(KeyCode::Alpha0) + i] = std::string(kDigits.substr(i, 1));
        }
        for (std::size_t i = 0; i < kLetters.size(); ++i) n[static_cast<std::size_t>(KeyCode::A) + i] = std::string(kLetters.substr(i, 1));
        for (std::size_t i = 0; i < kFunction.size(); ++i) n[static_cast<std::size_t>(KeyCode::F1) + i] = std::string(kFunction[i]);
        for (const auto& entry : kSpecial) {
            auto& slot = n[static_cast<std::size_t>(entry.key)];
            // Only an empty slot is filled, so later aliases don't replace the first name.
            if (slot.empty()) slot = std::string(entry.name);
        }
        return n;
    }();
    const auto index = static_cast<std::size_t>(key);
    return index < names.size() ? std::string_view(names[index]) : std::string_view("none");
}

}  // namespace engine
