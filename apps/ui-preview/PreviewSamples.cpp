/*
 * Opens one of three pop-ups by template path and reports whether it came up. The message box is
 * asked afterwards through its static state, the overlay is judged by what the panel manager
 * returns, and the toast counts as shown once requested. Any other path fails with a message that
 * names the supported ones.
 */
#include "PreviewSamples.h"

#include <memory>

#include "framework/hooks/FrameworkHooks.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageTips.h"
#include "online/server/ServerLoadingPanel.h"
#include "online/server/ServerLoadingPanelData.h"

bool PreviewSamples::Open(const std::string& templatePath, int textDoc, int titleDoc, std::string& error) {
    if (templatePath == "UI/MessageBox") {
        // Id 0 counts as a title; a negative one, such as the default -1, gives the box without
        // it.
        if (titleDoc >= 0) {
            MessageBox::ShowWithTitle(titleDoc, textDoc, MessageBoxStyle::OKCancel | MessageBoxStyle::TitleAndContent);
        } else {
            MessageBox::Show(textDoc);
        }
        if (MessageBox::IsShow()) return true;
        error = "the message box did not open (see the lines above)";
        return false;
    }
    if (templatePath == "UI/MessageTips") {
        MessageTips::Show(textDoc);
        return true;
    }
    if (templatePath == "UI/ServerLoadingPanel") {
        auto data = std::make_shared<ServerLoadingPanelData>();
        data->text = FrameworkHooks::Text(textDoc);
        if (UIMgr::OpenPanel<ServerLoadingPanel>(UILevel::AlwayTop, data)) return true;
        error = "the waiting overlay did not open (see the lines above)";
        return false;
    }
    error = "--text-doc works with UI/MessageBox, UI/MessageTips and UI/ServerLoadingPanel, not " + templatePath;
    return false;
}
