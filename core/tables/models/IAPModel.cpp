/*
 * Lists the store products by priority and finds single ones by scanning for the first match,
 * giving null when none fits.
 */
#include "core/tables/models/IAPModel.h"

#include <algorithm>

std::vector<IAP> IAPModel::GetIAPList() const {
    std::vector<IAP> products = Rows();
    // Sorts a copy, as the table is constant; products of equal priority keep their table order.
    std::stable_sort(products.begin(), products.end(),
                     [](const IAP& a, const IAP& b) { return a.priority_server > b.priority_server; });
    return products;
}

const IAP* IAPModel::GetIAPByAddr(std::string_view payAddr) const {
    for (const auto& product : Rows()) {
        if (product.pay_addr == payAddr) return &product;
    }
    return nullptr;
}

const IAP* IAPModel::GetIAPByInnerId(int innerId) const {
    for (const auto& product : Rows()) {
        if (product.innerId == innerId) return &product;
    }
    return nullptr;
}
