#pragma once
// The real-name and play-time rules applied to an accepted sign-in before the
// save slots are fetched. The boot screen lets a verified player through
// itself (and an unverified one the server does not limit); every other case
// goes to the rules installed here, which take the same inputs and the two
// actions. Without rules installed such a sign-in waits for the overlay's
// time-out, which shows the sign-in buttons again.
#include <functional>

struct AntiAddictInput {
    int id_verify_state = 0;
    int game_time_state = 0;
    int age = 0;
};

class AntiAddictRules {
public:
    // defaultAction restarts the game; passAction fetches the save slots.
    using Rules = std::function<void(const AntiAddictInput& input, std::function<void()> defaultAction,
                                     std::function<void()> passAction)>;

    static void Install(Rules rules) { Installed() = std::move(rules); }
    static const Rules& Get() { return Installed(); }
    static void Reset() { Installed() = nullptr; }

private:
    static Rules& Installed() {
        static Rules rules;
        return rules;
    }
};
