#pragma once
// The small dialogs of the desktop host: the sign-in page of a social or
// channel identity, the placeholder advertisement and the payment sheet.
// Each request answers exactly once through its callback, on the main thread.
// UiHostDialogs draws them in the game's window; ScriptedDialogs answers from
// a queue in headless tests.
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace engine::host {

struct SignInCredentials {
    std::string name;
    std::string password;
};

// The test store's and the test payment provider's sheet: the player buys,
// cancels, or makes the purchase fail as a declined payment would.
enum class PurchaseChoice { Buy, Cancel, Fail };

// The pay method of a store purchase's sheet.
inline constexpr int kStorePurchase = -1;

class HostDialogs {
public:
    virtual ~HostDialogs() = default;

    // Nothing when the player cancels.
    virtual void AskSignIn(int loginType, std::function<void(std::optional<SignInCredentials>)> done) = 0;
    // opened when the advertisement is on screen; done with true when it was
    // watched to the end, false when it was closed early.
    virtual void ShowAdvertisement(float seconds, std::function<void()> opened, std::function<void(bool)> done) = 0;
    // done with true when the player pays, false when they cancel.
    virtual void AskPayment(int payMethod, std::function<void(bool)> done) = 0;
    // The sheet of a purchase: at the store (kStorePurchase) or with a
    // payment method; the product is the store product id.
    virtual void AskPurchase(int payMethod, const std::string& productId, std::function<void(PurchaseChoice)> done) = 0;
};

// Answers in the order queued; a request with nothing queued is cancelled
// (sign-in and payment) or closed early (advertisement).
class ScriptedDialogs : public HostDialogs {
public:
    void AskSignIn(int loginType, std::function<void(std::optional<SignInCredentials>)> done) override;
    void ShowAdvertisement(float seconds, std::function<void()> opened, std::function<void(bool)> done) override;
    void AskPayment(int payMethod, std::function<void(bool)> done) override;
    void AskPurchase(int payMethod, const std::string& productId, std::function<void(PurchaseChoice)> done) override;

    // Purchases with nothing queued are cancelled.
    std::deque<PurchaseChoice> purchases;
    int purchasesAsked = 0;
    int lastPurchaseMethod = 0;
    std::string lastPurchaseProduct;
    std::deque<std::optional<SignInCredentials>> signIns;
    std::deque<bool> advertisements;  // watched to the end?
    std::deque<bool> payments;
    int signInsAsked = 0;
    int advertisementsShown = 0;
    int paymentsAsked = 0;
    float lastAdvertisementSeconds = 0.0f;
};

}  // namespace engine::host
