// Saves with the retry box.
#include "core/game/GameManager.h"
#include "core/records/GameSaveUtil.h"
#include "framework/log/Log.h"
#include "framework/message/MessageBox.h"

namespace {

constexpr const char* kRetryTitle = "网络异常";
constexpr const char* kRetryText = "数据发送失败...";
constexpr const char* kRetryButton = "重试";
constexpr const char* kCancelButton = "取消";

}  // namespace

void GameManager::SaveGameInfo(std::function<void(bool)> callback) {
    SaveGameInfoConfirm(
        [this](std::function<void(bool)> done) {
            if (!GameInfo) {
                Log::W("SaveGameInfo before the state record exists; nothing is saved");
                return;
            }
            GameSaveUtil::Save(*GameInfo, SaveDataType::SystemInfo, std::move(done));
        },
        [callback = std::move(callback)] {
            if (callback) callback(true);
        });
}

void GameManager::SaveGameInfoConfirm(SaveSender sender, std::function<void()> onSuccess) {
    if (!sender) return;
    SaveAttempt(std::move(sender), std::move(onSuccess));
}

void GameManager::SaveAttempt(SaveSender sender, std::function<void()> onSuccess) {
    // The outcome and the box's buttons may come after a restart: they do
    // nothing once this game manager is gone.
    SaveSender send = sender;
    send(Guarded<bool>([this, sender = std::move(sender), onSuccess = std::move(onSuccess)](bool saved) {
        if (saved) {
            if (onSuccess) onSuccess();
            return;
        }
        // Equal boxes are shown once with their callbacks chained, so every
        // failed save that waits on the box is retried by one tap.
        MessageBox::ShowWithCancel(kRetryTitle, kRetryText, kRetryButton, kCancelButton,
                                   Guarded<MsgBoxBtnType>([this, sender, onSuccess](MsgBoxBtnType button) {
                                       if (button == MsgBoxBtnType::OK) SaveAttempt(sender, onSuccess);
                                   }));
    }));
}
