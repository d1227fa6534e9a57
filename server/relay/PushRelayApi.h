#pragma once

#include "server/http/ApiRoute.h"

namespace veltrino::server {

class PushRelay;

// The relay over HTTP, under "/push/":
//   POST /push/register {"senderId"}                  -> {"registrationId"}, 403 for another sender id
//   POST /push/poll {"registrationId", "stream", "after"} -> {"stream", "notes": [{"seq", "kind"}]}, held
//        until a note arrives or the hold ends; 403 for an id the relay did not issue, 409 when a newer
//        poll for the same id took over
// The registration id travels in the body, never in the address, so it stays out of access logs.
ApiRoute pushRelayRoute(PushRelay& relay);

}  // namespace veltrino::server
