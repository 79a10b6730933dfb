// The reward pop-ups of newly unlocked scents, one after the other.
#include "core/game/GameManager.h"
#include "core/game/NewRewardPanelData.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"

namespace {

constexpr const char* kRewardPanel = "NewRewardPanel";

bool RewardPanelShowing() {
    KUIManager* ui = KUIManager::Existing();
    const UIPanel* panel = ui ? ui->GetUI(kRewardPanel) : nullptr;
    return panel && panel->gameObject() && panel->gameObject()->activeSelf();
}

}  // namespace

void GameManager::OnPanelClose(int key, const engine::Payload& param) {
    (void)key;
    QueueNextReward(param);
}

void GameManager::OnPanelHide(int key, const engine::Payload& param) {
    (void)key;
    QueueNextReward(param);
}

void GameManager::QueueNextReward(const engine::Payload& param) {
    const std::optional<std::string> name = engine::PayloadGet<std::string>(param, 0);
    if (!name || *name != kRewardPanel || UnLockPerfume.empty()) return;
    DelayedCall(kRewardDelaySeconds, [this] {
        // A pop-up that is showing again (a hide and a close of the same one
        // both asked) takes no data: the scent waits for its next closing.
        if (UnLockPerfume.empty() || RewardPanelShowing()) return;
        auto data = std::make_shared<NewRewardPanelData>();
        data->newItem = UnLockPerfume.front();
        UnLockPerfume.erase(UnLockPerfume.begin());
        UIMgr::OpenPanel(kRewardPanel, UILevel::Level2, data);
    });
}
