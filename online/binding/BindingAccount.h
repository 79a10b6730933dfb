#pragma once
// The settings panel's binding widget: a guest or account player binds the
// game account to a social identity of the build's channel (WeChat and QQ,
// or Google Play Games and Facebook on the Google Play build). The identity
// comes from the host; the server binds it to the session's own player and
// answers with the identity's open id, which becomes the stored sign-in, so
// that the next start replays it. The running game keeps its player and
// goes on.
//
// Template fields (references): "accountType" (the layout holding the
// buttons), "account0" .. "account5" (WeChat, QQ, unused, Game Center,
// Google Play Games, Facebook), "chooseClose".
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "framework/res/ResLoader.h"
#include "framework/panel/UIElement.h"

class BindingAccount : public UIElement {
public:
    static constexpr std::string_view NAME = "BindingAccount";
    static constexpr int kBoundDoc = 871;
    // Text ids of the refusals 1200 to 1203, in order.
    static constexpr int kFirstRefusalCode = 1200;
    static constexpr int kFirstRefusalDoc = 867;
    static constexpr int kRefusalCount = 4;
    static constexpr int kGoogleFailedDoc = 83;
    static constexpr int kFacebookTimeoutDoc = 82;

    std::vector<engine::Ref<engine::Button>> buttons;
    engine::Ref<engine::LayoutGroup> accountType;
    engine::Ref<engine::Button> account0;
    engine::Ref<engine::Button> account1;
    engine::Ref<engine::Button> account2;
    engine::Ref<engine::Button> account3;
    engine::Ref<engine::Button> account4;
    engine::Ref<engine::Button> account5;
    engine::Ref<engine::Button> chooseClose;

    BindingAccount() = default;
    // A copy (made from the template) holds no template of its own.
    BindingAccount(const BindingAccount& other)
        : UIElement(other),
          buttons(other.buttons),
          accountType(other.accountType),
          account0(other.account0),
          account1(other.account1),
          account2(other.account2),
          account3(other.account3),
          account4(other.account4),
          account5(other.account5),
          chooseClose(other.chooseClose) {}

    std::string ComponentName() const override { return std::string(NAME); }

    // Shows the widget under parent (the settings panel), made from its
    // template on first use; null when the template cannot be loaded.
    static BindingAccount* Open(engine::Transform* parent);

    void OnAccount0Click();
    void OnAccount1Click();
    void OnAccount2Click();
    void OnAccount3Click();
    void OnAccount4Click();
    void OnAccount5Click();
    void OnCloseClick();

    // The host's sign-in result and its failure.
    void OnAndroidLoginCallback(const std::string& text);
    void iOSCallbackLoginFail();
    // The "bindAccount" answer.
    void OnBindingCallBack(const std::string& text);

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void WireButtons(bool add);
    void ArrangeButtons();
    void SendBinding(int logintype, const std::string& openid, const std::string& authCode);
    void OnPlatformIdentity(int logintype, const std::string& result);

    // Holds the template this widget was made from.
    ResLoader::Ptr loader_;
};
