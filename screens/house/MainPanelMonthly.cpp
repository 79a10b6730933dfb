// The monthly card's button: shown while the card has days left, pulsing
// while today's reward waits, with the days left once it was claimed today.
#include "core/world/TimeUtil.h"
#include "framework/log/Log.h"
#include "screens/house/HouseState.h"
#include "screens/house/MainPanel.h"

using house::SetShown;

// Does no drawing itself: the answer is handed to RefreshMonthlyStatus, which is where the card's
// look is decided.
void MainPanel::RequestMonthlyStatus() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->RequestGetMonthlyStatus(
        house::WhileAlive(this, [](MainPanel& panel, std::vector<int> answer) { panel.RefreshMonthlyStatus(answer); }));
}

// Claiming goes through the same RefreshMonthlyStatus as the plain query, so both answers need the
// same order: days left, then last claim. Nothing on the button changes until the answer arrives.
void MainPanel::OnMonthlyBtnClick() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->RequestGetMonthly(
        house::WhileAlive(this, [](MainPanel& panel, std::vector<int> answer) { panel.RefreshMonthlyStatus(answer); }));
}

void MainPanel::RefreshMonthlyStatus(const std::vector<int>& answer) {
    // Both values are read by index below, so a shorter answer is dropped before a widget is
    // touched and the card keeps its last look.
    if (answer.size() < 2) {
        Log::E("MainPanel: the monthly card's answer holds " + std::to_string(answer.size()) +
               " values, not the days left and the last claim");
        return;
    }
    const int leftDays = answer[0];
    const std::int64_t lastClaim = answer[1];
    engine::Button* button = MonthlyBtn.Get();
    SetShown(button, leftDays > 0);
    if (!button) return;
    engine::Animator* pulse = button->gameObject()->GetComponent<engine::Animator>();
    // With an answer of 12 and a time from today, the mark appears, the text reads "12" and the
    // pulse stops.
    if (TimeUtil::IsSameDay(lastClaim)) {
        SetShown(MonthlyGet.Get(), true);
        if (engine::Text* left = Monthlyleft.Get()) left->SetText(std::to_string(leftDays));
        if (pulse) pulse->SetEnabled(false);
        // The pulse can be stopped in mid-beat, so the scale is put back to 1 after the animator
        // is off.
        button->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    } else {
        SetShown(MonthlyGet.Get(), false);
        if (pulse) pulse->SetEnabled(true);
    }
}
