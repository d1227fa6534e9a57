#pragma once

#include "server/service/MethodTable.h"
#include "server/service/ServiceParts.h"

namespace veltrino::server {

// Sign-in and profile calls: createOrUpdateUserAccount, createUserAccount, loginWithEmailFunction,
// updateUsername, updateFacebookInfo, getUserInfoByUsername and logOut.
void addAccountMethods(MethodTable& table, ServiceParts& parts);

}  // namespace veltrino::server
