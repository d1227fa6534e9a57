#pragma once

#include "server/service/MethodTable.h"
#include "server/service/ServiceParts.h"

namespace veltrino::server {

// The queue of open random games: createNewOpenRandomGame, checkOpenRandomGamesIfNoneCreate and
// cancelRandomGame.
void addRandomGameMethods(MethodTable& table, ServiceParts& parts);

}  // namespace veltrino::server
