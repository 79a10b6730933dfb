/*
 * Converts between kinds and text through one table indexed by the enum value.
 */
#include "core/scenes/NPCType.h"

#include <array>
#include <charconv>

namespace {

// The order must follow the enum, and a new kind needs its name at the same position.
constexpr std::array<std::string_view, kNPCTypeCount> kNames = {
    "Businessman", "Animal",     "H2FDoor",  "F2HDoor",    "H2BDoor",   "Bookrack",  "MakeButton",      "WoodButotn",
    "FemaleTarrow", "B2HDoor",   "MailSystem", "AdGetWood", "AdFreeItem", "FemaleTarrowRug", "All"};

}  // namespace

std::string_view ToString(NPCType type) {
    const int value = static_cast<int>(type);
    if (value < 0 || value >= kNPCTypeCount) return {};
    return kNames[static_cast<std::size_t>(value)];
}

bool ParseNPCType(std::string_view text, NPCType& out) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == text) {
            out = static_cast<NPCType>(i);
            return true;
        }
    }
    // A number must fill the whole text: "7" gives WoodButotn, while "7a", "15" and "-1" fail and
    // leave out untouched.
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value >= kNPCTypeCount) return false;
    out = static_cast<NPCType>(value);
    return true;
}
