#pragma once
// The server refuses every request of a player outside the allowed play time
// with one code, naming the player's real-name and play-time states. Such an
// answer goes to the installed notice instead of the request's handler: the
// notice ends the run with a restart, so the request's own failure path
// (a retry box, a message) would only stand in its way.
#include <functional>
#include <optional>
#include <string>

class PlayTimeRefusal {
public:
    static constexpr int kCode = 1600;

    struct States {
        int id_verify_state = 0;
        int game_time_state = 0;
    };

    // The states of a refusal; nothing for any other answer.
    static std::optional<States> Read(const std::string& text);

    using Notice = std::function<void(const States&)>;
    static void Install(Notice notice) { Installed() = std::move(notice); }
    static const Notice& Get() { return Installed(); }
    static void Reset() { Installed() = nullptr; }

private:
    static Notice& Installed() {
        static Notice notice;
        return notice;
    }
};
