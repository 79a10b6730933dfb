#pragma once
// Refusals of the game actions, under "result" (and "errcode") of the
// answer; the client takes any of them as a failure and changes nothing.
namespace server {

enum GameCode : int {
    kNotEnoughWood = 1100,
    kNotInBag = 1101,
    // A carving ordered while the old man works or rests.
    kOldManBusy = 1102,
    // No chop, advertisement reward or allowance left today.
    kLimitReached = 1103,
    // Goods that are not on the merchant's offer, or already sold.
    kNotOnOffer = 1104,
    // No such mail, claimed already or no longer valid.
    kMailNotClaimable = 1105,
    kNothingToCollect = 1106,
    kAlreadyHasMate = 1107,
    // Wood or an item count would leave the 32-bit range.
    kTooMuch = 1108,
    // A receipt or an order whose purchase was granted before.
    kAlreadyGranted = 1109,
    // An order whose provider has not confirmed the payment.
    kNotPaid = 1110,
    // A receipt the store did not sign, or one for another product.
    kBadReceipt = 1111,
};

// "status" of a gift-code answer.
enum GiftCodeStatus : int {
    kCodeUnknown = 0,
    kCodeGranted = 1,
    kCodeUsed = 2,
    kCodeExpired = 3,
    kCodeWrongVersion = 4,
};

}  // namespace server
