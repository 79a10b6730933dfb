/*
 * Fills a message box view with the texts it is given and binds its widgets from the template.
 * Each widget is checked before use, so views without a title or Cancel button share this code.
 */
#include "framework/message/MessageBoxNormal.h"

#include "engine/core/data/ComponentFields.h"

void MessageBoxNormal::SetMessage(MessageBoxStyle style, const std::string& title, const std::string& content,
                                  const std::string& okText, const std::string& cancelText) {
    // The test is by bit: OKCancel | TitleAndContent is 6, and 6 & 2 is nonzero, so Cancel shows;
    // OK is 0 and takes the other branch.
    if (HasStyle(style, MessageBoxStyle::OKCancel)) {
        if (OKBtn) OKBtn->gameObject()->SetActive(true);
        if (CancelBtn) CancelBtn->gameObject()->SetActive(true);
        if (CancelText) CancelText->SetText(cancelText);
    } else if (CancelBtn) {
        CancelBtn->gameObject()->SetActive(false);
    }
    if (engine::Text* titleText = Title.Get()) {
        titleText->gameObject()->SetActive(!title.empty());
        titleText->SetText(title);
    }
    if (Content) Content->SetText(content);
    if (OKText) OKText->SetText(okText);
}

void MessageBoxNormal::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRef("OKBtn", OKBtn);
    fields.ReadRef("CancelBtn", CancelBtn);
    fields.ReadRef("Title", Title);
    fields.ReadRef("Content", Content);
    fields.ReadRef("OKText", OKText);
    fields.ReadRef("CancelText", CancelText);
}
