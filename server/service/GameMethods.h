#pragma once

#include <optional>

#include "server/service/MethodTable.h"
#include "server/service/ServiceParts.h"

namespace veltrino::server {

// checkIn, createNewGame, updateGame, gameOver and updateClaimedPrize (with their method variants).
void addGameMethods(MethodTable& table, ServiceParts& parts);
// checkIn's reply when it is kept, else nothing; the same checks and refusals as checkIn.
std::optional<CallResult> keptCheckIn(ServiceParts& parts, const CallContext& context,
                                      std::string_view method, const std::vector<amf::Value>& values);

}  // namespace veltrino::server
