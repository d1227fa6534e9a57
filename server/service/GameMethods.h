#pragma once

#include "server/service/MethodTable.h"
#include "server/service/ServiceParts.h"

namespace veltrino::server {

// checkIn, createNewGame, updateGame, gameOver and updateClaimedPrize (with their method variants).
void addGameMethods(MethodTable& table, ServiceParts& parts);

}  // namespace veltrino::server
