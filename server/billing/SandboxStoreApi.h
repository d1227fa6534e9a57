#pragma once

#include "server/http/ApiRoute.h"

namespace veltrino::server {

class SandboxStore;
class SessionManager;

// The sandbox store over HTTP/JSON, for the signed-in account of the request's session. A purchase
// is {"productId", "purchaseToken", "receipt", "signature"}.
//   POST /sandbox-store/purchase  {"productId": P}     -> the purchase
//   GET  /sandbox-store/inventory                      -> {"purchases": [owned, oldest first]}
//   POST /sandbox-store/consume   {"purchaseToken": T} -> the purchase; 404 when not owned
ApiRoute sandboxStoreRoute(SandboxStore& store, SessionManager& sessions);

}  // namespace veltrino::server
