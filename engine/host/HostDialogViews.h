/*
 * Declares one component per dialog, all built on the same pattern. Setup has to come first, since
 * it stores the callback that the answer goes to; Answer uses that callback up, and OnDestroy
 * answers for a dialog that goes away without one.
 */
#pragma once
// The behaviour of each desktop host dialog, added to its template's root
// when it opens.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/host/HostDialogs.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/graphics/Text.h"

namespace engine::host {

class HostSignInView : public Component {
public:
    void Setup(int loginType, int language, std::function<void(std::optional<SignInCredentials>)> done);
    void OnOkClick();
    void OnCancelClick();

    Ref<InputField> name;
    Ref<InputField> password;
    Ref<Text> error;

protected:
    void OnDestroy() override;

private:
    void Answer(std::optional<SignInCredentials> credentials);
    // Empty before Setup and again after the answer.
    std::function<void(std::optional<SignInCredentials>)> done_;
    int language_ = 0;
};

class HostAdvertView : public Component {
public:
    void Setup(float seconds, int language, std::function<void(bool)> done);
    void OnCloseClick();
    float secondsLeft() const { return left_; }

    Ref<Text> countdown;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ShowCountdown();
    void Answer(bool watched);
    std::function<void(bool)> done_;
    // Unscaled seconds still to watch. It can end below zero, as the last frame's time is
    // subtracted whole.
    float left_ = 0.0f;
    // The countdown is clamped at 0, so -1 matches no value and the first ShowCountdown writes the
    // label.
    int shownSeconds_ = -1;
    int language_ = 0;
};

class HostPayView : public Component {
public:
    void Setup(int payMethod, int language, std::function<void(bool)> done);
    void OnPayClick();
    void OnCancelClick();

protected:
    void OnDestroy() override;

private:
    void Answer(bool paid);
    std::function<void(bool)> done_;
};

class HostPurchaseView : public Component {
public:
    void Setup(int payMethod, const std::string& productId, int language, std::function<void(PurchaseChoice)> done);
    // The three buttons come here directly, each with its own choice.
    void Answer(PurchaseChoice choice);

protected:
    void OnDestroy() override;

private:
    std::function<void(PurchaseChoice)> done_;
};

}  // namespace engine::host
