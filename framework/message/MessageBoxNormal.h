#pragma once
// A tab view of the message box: content, OK and optional Cancel button,
// and, in the titled view, a title.
// Template fields: "OKBtn", "CancelBtn" (buttons), "Title", "Content",
// "OKText", "CancelText" (texts), all references.
#include <string>

#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Text.h"
#include "framework/message/MessageBoxStyle.h"
#include "framework/widgets/TableMediator.h"
#include "framework/widgets/TableView.h"

class MessageBoxNormal : public TableView {
public:
    engine::Ref<engine::Button> OKBtn;
    engine::Ref<engine::Button> CancelBtn;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Content;
    engine::Ref<engine::Text> OKText;
    engine::Ref<engine::Text> CancelText;

    void SetMessage(MessageBoxStyle style, const std::string& title, const std::string& content,
                    const std::string& okText, const std::string& cancelText);

    void Deserialize(const engine::ComponentFields& fields) override;
};

// Further tab views and the tab mediator of the box; they add nothing.
class MessageBoxInputField : public TableView {};
class MessageBoxReward : public TableView {};
class MessageBoxMediator : public TableMediator {
public:
    using TableMediator::TableMediator;
};
