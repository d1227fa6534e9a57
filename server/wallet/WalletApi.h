#pragma once

#include "server/http/ApiRoute.h"

namespace veltrino::server {

class PurchaseCredit;
class SessionManager;
class Wallet;

// The wallet over HTTP/JSON, for the signed-in account of the request's session:
//   GET  /wallet/balance                          -> {"balance": N}
//   POST /wallet/spend    {"amount": N, "key": K} -> {"balance": N}; 409 {"error": "Balance too low"}
//   POST /wallet/award    {"amount": N, "key": K} -> {"balance": N}
//   POST /wallet/purchase {"receipt": R, "signature": S} -> {"balance": N, "coins": C}; 403 when not genuine
// Refusals are {"error": reason} with 400, 401, 403 or 409.
ApiRoute walletRoute(Wallet& wallet, PurchaseCredit& purchases, SessionManager& sessions);

}  // namespace veltrino::server
