/*
 * Turns the numbers of ChannelType.h into names by using each number as a position in a table.
 */
#include "online/bridge/ChannelType.h"

#include <array>
#include <string_view>

namespace {

template <std::size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, int value) {
    // The cases for -1 and for numbers outside the table come before the index, so the lookup
    // stays in range. With 22 sign-in kinds, 21 gives "Tencent_WX", 22 gives "22" and -5 gives
    // "-5".
    if (value == -1) return "None";
    if (value < 0 || static_cast<std::size_t>(value) >= N) return std::to_string(value);
    return std::string(names[static_cast<std::size_t>(value)]);
}

// Position is the enum value, here and in the two tables below: add names at the end, together
// with the enumerator, or later numbers get wrong names.
constexpr std::array<std::string_view, 19> kChannels{
    "Quenwick", "AppStore", "GooglePlay", "TapTap", "HuaWei", "OPPO",    "VIVO",  "XiaoMi", "Bilibili", "Meizu",
    "Qihoo",    "Samsung",  "Baidu",      "UC",     "Lenovo", "Coolpad", "Jinli", "Nubia",  "Tencent"};

constexpr std::array<std::string_view, 22> kLogins{
    "WeChat",   "QQ",    "Account", "GameCenter", "Google", "Facebook", "HuaWei", "OPPO",  "VIVO",
    "XiaoMi",   "Bilibili", "Meizu", "Qihoo",     "Samsung", "Baidu",   "UC",     "Lenovo", "Coolpad",
    "Jinli",    "Nubia", "Tencent_QQ", "Tencent_WX"};

constexpr std::array<std::string_view, 19> kPayMethods{
    "Alipay",   "WechatPay",  "MyCardPay", "PayPal", "HuaWeiPay", "OPPOPay",    "VIVOPay",
    "XiaoMiPay", "BilibiliPay", "MeizuPay", "QihooPay", "SamsungPay", "BaiduPay", "UCPay",
    "LenovoPay", "CoolpadPay", "JinliPay", "NubiaPay", "TencentPay"};

}  // namespace

std::string ChannelTypeName(int channel) { return NameOf(kChannels, channel); }
std::string LoginTypeName(int loginType) { return NameOf(kLogins, loginType); }
std::string PayChannelTypeName(int payMethod) { return NameOf(kPayMethods, payMethod); }
