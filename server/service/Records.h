#pragma once

#include "protocol/amf/Value.h"
#include "server/store/Account.h"
#include "server/store/Game.h"

namespace veltrino::server {

// The game record of the check-in reply, with every field the games list reads; the sequence goes
// out as the bytes it was stored as.
amf::Value gameRecord(Game game);
// The player's own account row of the check-in reply.
amf::Value accountRow(const Account& account);
// What anyone may learn about a player found by username: public fields only.
amf::Value userRecord(const Account& account);

}  // namespace veltrino::server
