/*
 * Shows and hides one waiting panel through UIMgr, builds the retry box, and wraps answer handlers
 * so that the panel goes away before the handler runs.
 */
#include "online/server/ActionOverlay.h"

#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "online/server/ServerLoadingPanel.h"

namespace ActionOverlay {

void Open() { UIMgr::OpenPanel<ServerLoadingPanel>(UILevel::AlwayTop); }

void Hide() { UIMgr::HidePanel<ServerLoadingPanel>(); }

void OfferRetry(std::function<void()> again) {
    MessageBox::ShowWithCancel("网络异常", "发送数据失败", "重试", "取消",
                               [again = std::move(again)](MsgBoxBtnType button) {
                                   // Any other button drops the request. An empty function is
                                   // skipped, since calling one throws.
                                   if (button == MsgBoxBtnType::OK && again) again();
                               });
}

std::function<void(const std::string&)> Hiding(std::function<void(const std::string&)> handler) {
    return [handler = std::move(handler)](const std::string& text) {
        // Hiding first means that no early return inside the handler can leave the overlay up.
        Hide();
        handler(text);
    };
}

}  // namespace ActionOverlay
