#include "server/realname/RealNameAge.h"

#include <algorithm>

#include "server/realname/PlayTimeRules.h"

namespace server {

RealNameAge RealNameAgeOf(const PlayTimeSettings& settings, const RealNameState& realName, std::int64_t now) {
    const int age = AgeOf(settings, realName, now);
    if (!settings.realNameRequired) return {true, std::max(age, settings.adultAge)};
    // Only a birth date from the server's own check stands (a channel's word
    // is undone at sign-in).
    const bool verified = realName.verified && realName.birthDate > 0;
    return {verified, verified ? age : 0};
}

}  // namespace server
