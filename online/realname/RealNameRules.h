#pragma once
// The real-name and play-time rules applied to an accepted sign-in before the
// save slots are fetched, and the notice for a request the server refused
// outside the allowed play time.
//
// At sign-in (the boot screen has let the verified and the unlimited through
// already): a minor's limit shows the play-time box, whose closing restarts
// the game with the health advice; an unverified player meets the real-name
// form, after a box when the guest's time is up or the curfew runs, and may
// only go on as a guest while the guest's time allows. Any other pair of
// states leaves the boot screen waiting for its overlay's time-out.
#include <functional>
#include <string_view>

#include "online/boot/AntiAddictRules.h"
#include "online/server/PlayTimeRefusal.h"

class RealNameRules {
public:
    static constexpr std::string_view kPlayTimeTitle = "健康小贴士";
    static constexpr int kPlayTimeOverDoc = 881;
    static constexpr int kGuestOvertimeDoc = 880;
    static constexpr int kGuestCurfewDoc = 889;

    static void Apply(const AntiAddictInput& input, std::function<void()> defaultAction,
                      std::function<void()> passAction);

    // The real-name form on level 3, running pass when the check passes or
    // the player goes on as a guest.
    static void OpenForm(bool guestOvertime, std::function<void()> pass);

    // The box that matches the refused states; closing it restarts the game.
    // While one is showing, further refusals add nothing.
    static void ShowRefusalNotice(const PlayTimeRefusal::States& states);
};
