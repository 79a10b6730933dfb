#pragma once
// Distribution channels, sign-in kinds and payment methods, numbered as the
// host application, the game server and the stored sign-in number them.
#include <string>

enum class ChannelType : int {
    None = -1, Quenwick = 0, AppStore = 1, GooglePlay = 2, TapTap = 3, HuaWei = 4, OPPO = 5, VIVO = 6,
    XiaoMi = 7, Bilibili = 8, Meizu = 9, Qihoo = 10, Samsung = 11, Baidu = 12, UC = 13, Lenovo = 14,
    Coolpad = 15, Jinli = 16, Nubia = 17, Tencent = 18,
};

enum class LoginType : int {
    None = -1, WeChat = 0, QQ = 1, Account = 2, GameCenter = 3, Google = 4, Facebook = 5, HuaWei = 6, OPPO = 7,
    VIVO = 8, XiaoMi = 9, Bilibili = 10, Meizu = 11, Qihoo = 12, Samsung = 13, Baidu = 14, UC = 15, Lenovo = 16,
    Coolpad = 17, Jinli = 18, Nubia = 19, Tencent_QQ = 20, Tencent_WX = 21,
};

enum class PayChannelType : int {
    None = -1, Alipay = 0, WechatPay = 1, MyCardPay = 2, PayPal = 3, HuaWeiPay = 4, OPPOPay = 5, VIVOPay = 6,
    XiaoMiPay = 7, BilibiliPay = 8, MeizuPay = 9, QihooPay = 10, SamsungPay = 11, BaiduPay = 12, UCPay = 13,
    LenovoPay = 14, CoolpadPay = 15, JinliPay = 16, NubiaPay = 17, TencentPay = 18,
};

// A channel's own sign-in kind (HuaWei 4 signs in as 6, and so on).
inline int ChannelLoginType(int channel) { return channel + 2; }

// Member names as reports write them; a number outside the list is written
// as the number.
std::string ChannelTypeName(int channel);
std::string LoginTypeName(int loginType);
std::string PayChannelTypeName(int payMethod);
