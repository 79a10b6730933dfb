#pragma once
// The answers of "verifyIdName" and "getGameTimeState".
#include <functional>
#include <string>

class RealNameAnswers {
public:
    // Text ids of the boxes the real-name check shows.
    static constexpr int kPassedDoc = 877;
    static constexpr int kRefusedDoc = 878;
    static constexpr int kNumberRefusedDoc = 879;
    // The server's code for an identity number that is not valid.
    static constexpr int kNumberRefusedCode = 15;

    // errcode 0: the success box, whose closing runs pass. Any other ending
    // (the refusal boxes, no errcode, "" or "retry") runs end.
    static void OnVerifyIdName(const std::string& text, const std::function<void()>& pass,
                               const std::function<void()>& end);

    // errcode 0: the callback with id_verify_state and game_time_state.
    static void OnGameTimeState(const std::string& text, const std::function<void(int, int)>& callback);
};
