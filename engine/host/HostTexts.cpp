/*
 * Looks up the desktop host's dialog texts and the display names of sign-in kinds and payment
 * methods. Texts sit in one table with a column per language and are found by id, while names sit
 * in two arrays where the position is the number the caller passes. Names are passed in as the
 * argument that fills a text's placeholder.
 */
#include "engine/host/HostTexts.h"

#include <array>

namespace engine::host {

namespace {

struct Row {
    HostText id;
    std::string_view en, cn, hk;
};

// The order of rows is free, since the lookup compares ids, but the array's size has to grow with
// each row added. An id without a row yields an empty string.
constexpr std::array<Row, 20> kRows{{
    {HostText::SignInTitle, "Sign in with {0}", "使用{0}登录", "使用{0}登入"},
    {HostText::SignInHint, "The game server vouches for this name: the same name and password always sign in the same player.",
     "游戏服务器为此名称担保：相同的名称和密码总是登录同一位玩家。", "遊戲伺服器為此名稱擔保：相同的名稱和密碼總是登入同一位玩家。"},
    {HostText::NamePlaceholder, "Name", "名称", "名稱"},
    {HostText::PasswordPlaceholder, "Password (6 or more)", "密码（至少6位）", "密碼（至少6位）"},
    {HostText::SignInError, "Enter a name and a password of at least 6 characters.", "请输入名称和至少6位的密码。",
     "請輸入名稱和至少6位的密碼。"},
    {HostText::SignInButton, "Sign in", "登录", "登入"},
    {HostText::Cancel, "Cancel", "取消", "取消"},
    {HostText::AdvertLabel, "Advertisement", "广告", "廣告"},
    {HostText::AdvertBody, "A placeholder advertisement of the desktop.\nWatch it to the end for the reward.",
     "桌面版的占位广告。\n看完即可获得奖励。", "桌面版的佔位廣告。\n看完即可獲得獎勵。"},
    {HostText::AdvertCountdown, "Reward in {0} s", "{0}秒后获得奖励", "{0}秒後獲得獎勵"},
    {HostText::AdvertDone, "Reward earned", "已获得奖励", "已獲得獎勵"},
    {HostText::Close, "Close", "关闭", "關閉"},
    {HostText::PayTitle, "Pay with {0}", "支付方式：{0}", "支付方式：{0}"},
    {HostText::PayBody, "A test payment of the desktop:\nno money is charged.", "桌面版的测试支付：\n不会扣款。",
     "桌面版的測試支付：\n不會扣款。"},
    {HostText::PayButton, "Pay", "支付", "支付"},
    {HostText::ChannelAccount, "{0} account", "{0}账号", "{0}帳號"},
    {HostText::StoreTitle, "Test store: {0}", "测试商店：{0}", "測試商店：{0}"},
    {HostText::StoreBody, "A test purchase of the desktop:\nno money is charged.", "桌面版的测试购买：\n不会扣款。",
     "桌面版的測試購買：\n不會扣款。"},
    {HostText::BuyButton, "Buy", "购买", "購買"},
    {HostText::FailButton, "Fail", "失败", "失敗"},
}};

// Indexed by sign-in type, so inserting a name in the middle would rename the types after it.
constexpr std::array<std::string_view, 22> kLoginNames{
    "WeChat", "QQ",      "Account", "Game Center", "Google", "Facebook", "HuaWei", "OPPO",  "VIVO",  "XiaoMi",    "Bilibili",
    "Meizu",  "Qihoo",   "Samsung", "Baidu",       "UC",     "Lenovo",   "Coolpad", "Jinli", "Nubia", "Tencent QQ", "Tencent WeChat"};

// Indexed by payment method, in an order of its own: HuaWei is 4 here but 6 among the sign-in
// names.
constexpr std::array<std::string_view, 19> kPayNames{
    "Alipay", "WeChat Pay", "MyCard", "PayPal", "HuaWei", "OPPO",  "VIVO",  "XiaoMi", "Bilibili", "Meizu",
    "Qihoo",  "Samsung",    "Baidu",  "UC",     "Lenovo", "Coolpad", "Jinli", "Nubia", "Tencent"};

// Replaces the first placeholder only and returns a text without one unchanged.
std::string Replace(std::string text, std::string_view argument) {
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, argument);
    return text;
}

}  // namespace

std::string HostTextOf(HostText text, int language) {
    for (const Row& row : kRows) {
        if (row.id != text) continue;
        return std::string(language == 1 ? row.cn : language == 2 ? row.hk : row.en);
    }
    return {};
}

std::string HostTextOf(HostText text, int language, std::string_view argument) {
    return Replace(HostTextOf(text, language), argument);
}

// Type 0 is handled apart because its name is translated. Numbers below 0 or past the table give
// "?". In English, type 4 gives "Google" and type 7 gives "OPPO account".
std::string LoginKindName(int loginType, int language) {
    const bool chinese = language == 1 || language == 2;
    if (loginType == 0) return chinese ? "微信" : "WeChat";
    if (loginType < 0 || static_cast<std::size_t>(loginType) >= kLoginNames.size()) return "?";
    const std::string name(kLoginNames[static_cast<std::size_t>(loginType)]);
    // The channels' own sign-ins name their account.
    return loginType >= 6 ? HostTextOf(HostText::ChannelAccount, language, name) : name;
}

// Methods 0 and 1 have translated names and return before the table is reached. Methods 2 to 18
// read the same in each language, and other numbers give "?".
std::string PayMethodName(int payMethod, int language) {
    const bool chinese = language == 1 || language == 2;
    if (payMethod == 0) return chinese ? (language == 1 ? "支付宝" : "支付寶") : "Alipay";
    if (payMethod == 1) return chinese ? "微信支付" : "WeChat Pay";
    if (payMethod < 0 || static_cast<std::size_t>(payMethod) >= kPayNames.size()) return "?";
    return std::string(kPayNames[static_cast<std::size_t>(payMethod)]);
}

}  // namespace engine::host
