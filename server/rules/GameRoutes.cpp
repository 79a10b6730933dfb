/*
 * Joins the endpoint lists of the game actions into one, all built on a single GameRules so that
 * its tables are fetched once.
 */
#include "server/rules/GameRoutes.h"

#include "server/ads/AdRoutes.h"
#include "server/card/CardRoutes.h"
#include "server/carving/CarvingRoutes.h"
#include "server/codes/CodeRoutes.h"
#include "server/mails/MailRoutes.h"
#include "server/mate/MateRoutes.h"
#include "server/merchant/MerchantRoutes.h"
#include "server/payments/PaymentRoutes.h"
#include "server/wood/WoodRoutes.h"

namespace server {

EnvelopeRoutes GameRoutes(ServerContext& context) {
    const auto rules = std::make_shared<GameRules>(context);
    EnvelopeRoutes routes;
    // Elements of a braced list are const, so each part is taken by value; that copy is what lets
    // its routes be moved out.
    for (EnvelopeRoutes part : {WoodRoutes(rules), CarvingRoutes(rules), MerchantRoutes(rules), AdRoutes(rules),
                                MateRoutes(rules), MailRoutes(rules), CardRoutes(rules), CodeRoutes(rules),
                                PaymentRoutes(rules)}) {
        for (EnvelopeRoute& route : part) routes.push_back(std::move(route));
    }
    return routes;
}

}  // namespace server
