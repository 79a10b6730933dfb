#pragma once
// The waiting overlay of the game actions that change wood or items, and
// the box that offers an advertisement's reward request again after a
// network failure.
#include <functional>
#include <string>

namespace ActionOverlay {

// Opens the overlay on the top level, with no record (it closes itself
// after its time-out).
void Open();
// Hides it; an answer's handler does this first.
void Hide();

// "网络异常" / "发送数据失败" with "重试" and "取消": confirm runs again,
// cancel ends the action.
void OfferRetry(std::function<void()> again);

// The answer handler of a request under the overlay: hides it, then hands
// the text on.
std::function<void(const std::string&)> Hiding(std::function<void(const std::string&)> handler);

}  // namespace ActionOverlay
