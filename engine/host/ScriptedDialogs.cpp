/*
 * Answers each dialog request at once from a queue filled beforehand, without drawing anything.
 * Every request raises its counter, takes the front answer of its own queue and calls back before
 * it returns. With an empty queue the answer is the negative one: no credentials, not watched, not
 * paid or cancelled.
 */
#include "engine/host/HostDialogs.h"

namespace engine::host {

void ScriptedDialogs::AskSignIn(int, std::function<void(std::optional<SignInCredentials>)> done) {
    ++signInsAsked;
    std::optional<SignInCredentials> answer;
    if (!signIns.empty()) {
        answer = signIns.front();
        // The answer leaves the queue before the callback runs, so a request made from inside the
        // callback gets the next answer.
        signIns.pop_front();
    }
    done(answer);
}

void ScriptedDialogs::ShowAdvertisement(float seconds, std::function<void()> opened, std::function<void(bool)> done) {
    ++advertisementsShown;
    lastAdvertisementSeconds = seconds;
    bool watched = false;
    if (!advertisements.empty()) {
        watched = advertisements.front();
        advertisements.pop_front();
    }
    // The opening is reported before the result, even for an advertisement that was not watched.
    opened();
    done(watched);
}

void ScriptedDialogs::AskPayment(int, std::function<void(bool)> done) {
    ++paymentsAsked;
    bool paid = false;
    if (!payments.empty()) {
        paid = payments.front();
        payments.pop_front();
    }
    done(paid);
}

void ScriptedDialogs::AskPurchase(int payMethod, const std::string& productId,
                                  std::function<void(PurchaseChoice)> done) {
    ++purchasesAsked;
    lastPurchaseMethod = payMethod;
    lastPurchaseProduct = productId;
    PurchaseChoice choice = PurchaseChoice::Cancel;
    if (!purchases.empty()) {
        choice = purchases.front();
        purchases.pop_front();
    }
    done(choice);
}

}  // namespace engine::host
