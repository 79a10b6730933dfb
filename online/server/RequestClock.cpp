/*
 * Produces a growing request stamp by comparing the clock with the last value in the preferences
 * and storing the result before handing it out.
 */
#include "online/server/RequestClock.h"

#include <charconv>
#include <string>

#include "engine/core/util/DateTime.h"
#include "engine/io/PreferenceStore.h"

namespace {

std::int64_t LastSent(const engine::PreferenceStore& preferences) {
    const std::string text = preferences.GetString(RequestClock::kPreferenceKey);
    std::int64_t value = 0;
    // Parsing must use up the whole text: "12x" stops early and an empty string gives an error, so
    // both count as 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A damaged value counts as none: the clock alone decides.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

}  // namespace

std::int64_t RequestClock::NextTicks() {
    engine::PreferenceStore& preferences = engine::PreferenceStore::Default();
    const std::int64_t now = engine::DateTime::UtcNowTicks();
    const std::int64_t last = LastSent(preferences);
    // With last at 500, a clock at 700 gives 700, while a clock at 500 or 480 gives 501.
    const std::int64_t next = now > last ? now : last + 1;
    preferences.SetString(kPreferenceKey, std::to_string(next));
    return next;
}
