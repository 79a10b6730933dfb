#pragma once
// System mails: "reqMail" lists the player's mails in the request's
// language, "readMail" claims one (its wood and items, once), and
// "reqMailState" tells whether an unclaimed one waits.
#include <cstdint>

#include "server/core/EnvelopeRoute.h"
#include "server/rules/GameRules.h"

namespace server {

EnvelopeRoutes MailRoutes(const std::shared_ptr<GameRules>& rules);

// 1 while a mail that is still valid waits to be claimed, else 0.
int NewMailState(Storage& storage, std::int32_t uid, std::int64_t now);

}  // namespace server
