#pragma once
// The background stay after which the game restarts: 300 seconds while the
// player is away in another app (a sign-in, a payment, an advertisement),
// else the constant 1049.
struct ReloadTime {
    static constexpr float kAwaySeconds = 300.0f;
    static constexpr int kConstantId = 1049;

    static void Away();
    static void Back();
};
