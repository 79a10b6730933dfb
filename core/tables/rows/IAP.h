#pragma once
// A store product. The table record holds the rows in file order.
#include <string>
#include <vector>

#include "engine/json/Record.h"

struct IAP {
    int id = 0;
    int innerId = 0;               // the product's id inside the game
    std::string pay_addr;          // the store's product id
    int priority_server = 0;       // display order, highest first
    int icon = 0;
    int pay_name = 0;              // text id
    int type = 0;                  // 0 consumable, 1 non-consumable, 2 subscription
    int num = 0;                   // wood granted
    int age = 0;                   // not read
    int price = 0;
    int desc = 0;                  // text id
    int basicPrice = 0;            // not read
    std::string product_name_CN;   // the store listings below are not read
    std::string product_desc_CN;
    int product_price_CN = 0;
    std::string product_name_EN;
    std::string product_desc_EN;
    int product_price_EN = 0;
    std::string product_name_TW;
    std::string product_desc_TW;
    int product_price_TW = 0;
    int product_price_TW_3 = 0;
};
ENGINE_JSON_RECORD(IAP, id, innerId, pay_addr, priority_server, icon, pay_name, type, num, age, price, desc,
                   basicPrice, product_name_CN, product_desc_CN, product_price_CN, product_name_EN, product_desc_EN,
                   product_price_EN, product_name_TW, product_desc_TW, product_price_TW, product_price_TW_3)

struct IAPTable {
    static constexpr const char* Name = "IAPTable";
    std::vector<IAP> TableData;
};
ENGINE_JSON_RECORD(IAPTable, TableData)
