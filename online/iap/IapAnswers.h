#pragma once
// The answers of the purchase requests and the purchase's effect on the
// game. The client adds what the server's answer grants ("num", "itemList"),
// never what its own table row says. An answer that fails its check shows
// the failure box (doc 556), hides the waiting overlay and runs no
// completion.
#include <functional>
#include <string>
#include <vector>

#include "core/records/Attachment.h"
#include "core/tables/rows/IAP.h"

namespace IapAnswers {

inline constexpr int kMateProduct = 1004;
inline constexpr int kMonthlyCardProduct = 1005;
inline constexpr int kItemPackProduct = 1006;

inline constexpr int kBoughtDoc = 554;
inline constexpr int kWoodGotDoc = 555;
inline constexpr int kPurchaseFailedDoc = 556;

// The server's code for a receipt or order whose purchase it granted before.
inline constexpr int kAlreadyGranted = 1109;

// settled runs (after the failure box) when the server had granted this
// receipt before, so that the store need not report it again.
void OnVerifyReceipt(const std::string& text, const std::function<void(int innerId)>& done,
                     const std::function<void()>& settled = {});
void OnQueryPay(const std::string& text, const std::function<void(int innerId)>& done);
void OnOrder(int payMethod, const std::string& text,
             const std::function<void(const std::string& tranId, const std::string& order)>& done);

// The effect of a confirmed purchase of the row, with what the server granted.
void ApplyPurchaseEffect(const IAP& product, int grantedWood, std::vector<Attachment> bag);

// The messages of the server's payment limits (errcode 16 to 19), 0 for another code.
int LimitDoc(int errcode);

}  // namespace IapAnswers
