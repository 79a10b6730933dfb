#pragma once
// The desktop host's own texts, in the game's three languages (0 English,
// 1 simplified Chinese, 2 traditional Chinese; any other value English).
#include <string>
#include <string_view>

namespace engine::host {

enum class HostText {
    SignInTitle,  // "{0}": the sign-in kind
    SignInHint,
    NamePlaceholder,
    PasswordPlaceholder,
    SignInError,
    SignInButton,
    Cancel,
    AdvertLabel,
    AdvertBody,
    AdvertCountdown,  // "{0}": seconds left
    AdvertDone,
    Close,
    PayTitle,  // "{0}": the payment method
    PayBody,
    PayButton,
    ChannelAccount,  // "{0}": the channel's name
    StoreTitle,      // "{0}": the store product id
    StoreBody,
    BuyButton,
    FailButton,
};

std::string HostTextOf(HostText text, int language);
// The text with "{0}" replaced.
std::string HostTextOf(HostText text, int language, std::string_view argument);
// How the sign-in dialog names a sign-in kind, and the payment sheet a method.
std::string LoginKindName(int loginType, int language);
std::string PayMethodName(int payMethod, int language);

}  // namespace engine::host
