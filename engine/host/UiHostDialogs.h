#pragma once
// The desktop host's dialogs drawn in the game's window, on a canvas of their
// own over everything (templates under "Host/" of the resource root). The
// canvas lives in the persistent scene, so a dialog open while the game
// restarts stays open and still answers. A dialog destroyed unanswered
// answers as cancelled (or closed early), so every request answers once.
#include <functional>

#include "engine/core/object/Ref.h"
#include "engine/host/HostDialogs.h"

namespace engine {
class Canvas;
class GameObject;
class Transform;
}  // namespace engine

namespace engine::host {

class UiHostDialogs : public HostDialogs {
public:
    // The game's current language, read each time a dialog opens.
    explicit UiHostDialogs(std::function<int()> language);

    void AskSignIn(int loginType, std::function<void(std::optional<SignInCredentials>)> done) override;
    void ShowAdvertisement(float seconds, std::function<void()> opened, std::function<void(bool)> done) override;
    void AskPayment(int payMethod, std::function<void(bool)> done) override;
    void AskPurchase(int payMethod, const std::string& productId, std::function<void(PurchaseChoice)> done) override;

    // The dialog on screen, for tests and screenshots; null when none.
    GameObject* Showing() const { return showing_.Get(); }

    static constexpr int kSortingOrder = 30000;

private:
    GameObject* Open(const char* templatePath);
    Transform* Layer();
    int Language() const { return language_ ? language_() : 0; }

    std::function<int()> language_;
    Ref<Canvas> canvas_;
    Ref<GameObject> showing_;
};

}  // namespace engine::host
