#pragma once

#include "server/service/MethodTable.h"
#include "server/service/ServiceParts.h"

namespace veltrino::server {

// The free-coin bookkeeping: checkSawCoinSpecial and submitCoinRegenStartDate.
void addCoinMethods(MethodTable& table, ServiceParts& parts);

}  // namespace veltrino::server
