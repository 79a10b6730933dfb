/*
 * Sends a typed gift code through GameManager and turns the answer into either the reward panel or
 * a message box. OnOKBtnClick starts the request, and its callback leads to OnCDKeyAnswer, where
 * the status decides the way. The box closes itself after a granted code or on the close and
 * cancel buttons, which share one handler.
 */
#include "screens/settings/CDKeyCodePanel.h"

#include "core/game/GameManager.h"
#include "core/tables/DocModel.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/util/UGUIHelper.h"
#include "screens/settings/CDKeyRewardPanel.h"

void CDKeyCodePanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("closeBtn", closeBtn);
    fields.ReadRef("cancel", cancel);
    fields.ReadRef("oK", oK);
    fields.ReadRef("cDKInput", cDKInput);
}

void CDKeyCodePanel::InitUI(const UIDataPtr& data) {
    (void)data;
    using Listener = engine::Button::ClickListener;
    UGUIHelper::AddOnClickEvent(closeBtn.Get(), Listener::Bind(this, &CDKeyCodePanel::OnCloseBtnClick));
    UGUIHelper::AddOnClickEvent(cancel.Get(), Listener::Bind(this, &CDKeyCodePanel::OnCloseBtnClick));
    UGUIHelper::AddOnClickEvent(oK.Get(), Listener::Bind(this, &CDKeyCodePanel::OnOKBtnClick));
}

void CDKeyCodePanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    _Data = DataAs<CDKeyCodePanelData>(data);
    // Past this point _Data is not null, even when the panel is opened without data of its own
    // type.
    if (!_Data) _Data = std::make_shared<CDKeyCodePanelData>();
}

void CDKeyCodePanel::OnCloseBtnClick() { CloseSelf(); }

void CDKeyCodePanel::OnOKBtnClick() {
    GameManager* game = GameManager::Instance();
    engine::InputField* input = cDKInput.Get();
    if (!game || !input) return;
    Log::I("[ CDKeyCodePanel:] redeem");
    game->RequestCDKey(input->text(),
                       [self = engine::Ref<CDKeyCodePanel>(this)](int status, std::optional<CDKeyRspData> reward) {
                           // The callback holds a Ref instead of the bare pointer, so an answer
                           // that finds the panel gone is dropped: neither message nor reward
                           // panel appears.
                           if (CDKeyCodePanel* panel = self.Get()) panel->OnCDKeyAnswer(status, reward);
                       });
}

void CDKeyCodePanel::OnCDKeyAnswer(int status, const std::optional<CDKeyRspData>& reward) {
    Log::I("[ CDKeyCodePanel:] status " + std::to_string(status));
    if (status != kGranted) {
        // A status of 3, for example, shows text 1503. Returning here skips CloseSelf, so the
        // typed code can be corrected.
        MessageBox::Show(DocModel::Instance().GetDocFastById(status + kStatusDocOffset));
        return;
    }
    auto data = std::make_shared<CDKeyRewardPanelData>();
    // A grant without a reward record still opens the reward panel, with an empty title and no
    // items.
    if (reward) {
        data->title = reward->name;
        for (const CDKRewardData& item : reward->item_list) data->items.push_back({item.item_id, item.num});
    }
    UIMgr::OpenPanel<CDKeyRewardPanel>(UILevel::Level2, data);
    CloseSelf();
}

void CDKeyCodePanel::ClearUIComponents() {
    closeBtn = nullptr;
    cancel = nullptr;
    oK = nullptr;
    cDKInput = nullptr;
}

void CDKeyCodePanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("[ CDKeyCodePanel:] does not take messages: " + std::to_string(eventId));
}
