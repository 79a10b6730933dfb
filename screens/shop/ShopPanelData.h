#pragma once
// What the backyard hands the merchant's shop when it opens it.
#include <functional>
#include <string_view>
#include <vector>

#include "core/records/Goods.h"
#include "framework/panel/IUIData.h"

class ShopPanelData : public UIPanelData {
public:
    // The shop's panel name, to open it by.
    static constexpr std::string_view kPanelName = "ShopPanel";

    // The merchant's offers.
    std::vector<Goods> goodsList;
    // Run when nothing is left for sale (the shop then hides by itself).
    std::function<void()> SellOutCallback;
    // Run by the close button: whether something was bought with wood.
    std::function<void(bool bought)> CloseCallback;
};
