#pragma once

#include "server/http/ApiRoute.h"

namespace veltrino::server {

class PurchaseCredit;
class SessionManager;
class Store;
class Wallet;

// What the wallet's routes work through.
struct WalletParts {
    Wallet& wallet;
    PurchaseCredit& purchases;
    SessionManager& sessions;
    Store& store;  // the games that awards are earned in
};

// The wallet over HTTP/JSON, for the signed-in account of the request's session:
//   GET  /wallet/balance                          -> {"balance": N}
//   POST /wallet/spend    {"amount": N, "key": K} -> {"balance": N}; 409 {"error": "Balance too low"}
//   POST /wallet/award    {"game": G, "kind": "stage"|"prize"|"share", "stage": S} -> {"balance": N};
//                         403 when the stored game shows no such coin earned
//   POST /wallet/purchase {"receipt": R, "signature": S} -> {"balance": N, "coins": C}; 403 when not genuine
// Refusals are {"error": reason} with 400, 401, 403 or 409.
ApiRoute walletRoute(WalletParts parts);

}  // namespace veltrino::server
